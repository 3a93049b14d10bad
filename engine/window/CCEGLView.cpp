/*
 * Owns the SDL window, its OpenGL 2.1 context and the GL renderer, and turns window events and
 * sizes into what the director and application use. createWindow brings these up in order: video
 * on x11, context, GLEW, vsync, then the renderer made current. destroyWindow tears them down in
 * reverse. handleEvent lets a raw hook look first, marks close requests, tracks minimise and
 * restore as background and foreground, then calls the listeners. Frame size, zoom and design
 * resolution all feed updateLayout, whose layout drives the director's metrics, the viewport and
 * projection, and the mapping of window points to design space.
 */
#include "engine/window/CCEGLView.h"

#include "engine/platform/CCApplication.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"

namespace engine {

namespace {
// Created on first use by sharedOpenGLView and deleted only by purgeSharedOpenGLView.
CCEGLView* g_shared = nullptr;
}

CCEGLView* CCEGLView::sharedOpenGLView()
{
    if (!g_shared) g_shared = new CCEGLView();
    return g_shared;
}

void CCEGLView::purgeSharedOpenGLView()
{
    // The view is detached from the director first, so the director is not left holding a deleted
    // view.
    if (g_shared && CCDirector::sharedDirector()->getOpenGLView() == g_shared)
        CCDirector::sharedDirector()->setOpenGLView(nullptr);
    delete g_shared;
    g_shared = nullptr;
}

CCEGLView::CCEGLView() = default;

CCEGLView::~CCEGLView()
{
    destroyWindow();
}

bool CCEGLView::createWindow(const std::string& title, int width, int height, bool visible)
{
    // With a window already open, the call succeeds without using the new title or size.
    if (m_window) return true;
    if (width <= 0 || height <= 0) return false;

    // The input library reads keys from an X11 window, so the player always runs on
    // x11 (Xvfb counts); an invisible driver would run a game nobody can see or play.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // When video was started elsewhere, its driver cannot be switched, so anything but x11 is
        // refused.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) {
            debugLog("[CCEGLView] SDL video runs on \"%s\"; the player needs the x11 driver",
                     driver ? driver : "(none)");
            return false;
        }
    } else {
        // Override priority makes the hint win over an environment variable naming another driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            debugLog("[CCEGLView] cannot open the X11 display: %s", SDL_GetError());
            return false;
        }
    }

    // These attributes must be set before the window and context exist; they ask for a
    // double-buffered 2.1 context with 8 bits per colour channel.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        debugLog("[CCEGLView] cannot create the window: %s", SDL_GetError());
        return false;
    }
    m_glContext = SDL_GL_CreateContext(m_window);
    if (!m_glContext) {
        debugLog("[CCEGLView] cannot create an OpenGL 2.1 context: %s", SDL_GetError());
        // Tearing down the window as well leaves m_window null, so a later call can try again from
        // the start.
        destroyWindow();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_glContext);
    // glewInit needs the context current; glewExperimental makes it look up every entry point, not
    // only advertised extensions.
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK || !GLEW_VERSION_2_1) {
        debugLog("[CCEGLView] OpenGL 2.1 is not available (%s)",
                 reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        destroyWindow();
        return false;
    }
    // Missing vsync is logged but not treated as a failure.
    if (SDL_GL_SetSwapInterval(1) != 0) debugLog("[CCEGLView] no vsync: %s", SDL_GetError());

    m_viewName = title;
    m_shouldClose = false;
    m_renderer = std::make_unique<GLRenderer>();
    // Made current so the scene's draws reach this window's context.
    Renderer::setCurrent(m_renderer.get());
    // A frame size set before the window exists is kept; only an unset one takes the window's
    // size.
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0)
        setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void CCEGLView::destroyWindow()
{
    if (m_renderer) {
        // The current renderer is cleared only if it is this view's, and the renderer goes before
        // the context it draws with.
        if (Renderer::current() == m_renderer.get()) Renderer::setCurrent(nullptr);
        m_renderer.reset();
    }
    if (m_glContext) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_glContext));
        m_glContext = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

unsigned long CCEGLView::getX11WindowId() const
{
    // A return of 0 means there is no window, or the window is not an X11 window.
    if (!m_window) return 0;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo requires the version field filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

void CCEGLView::setViewName(const std::string& name)
{
    m_viewName = name;
    if (m_window) SDL_SetWindowTitle(m_window, name.c_str());
}

int CCEGLView::addEventListener(EventListener listener)
{
    // Ids only grow and are never reused, so removing an old id cannot hit a newer listener.
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void CCEGLView::removeEventListener(int id)
{
    // An unknown id is ignored; only the first match is removed.
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
        if (it->first == id) {
            m_listeners.erase(it);
            return;
        }
}

void CCEGLView::pollEvents()
{
    // Drains the whole queue on each call.
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void CCEGLView::handleEvent(const SDL_Event& event)
{
    bool processed = false;
    // The hook can set processed to stop all further handling, close detection included.
    if (m_wndProc) m_wndProc(event, processed);
    if (processed) return;
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        m_shouldClose = true;
    if (event.type == SDL_WINDOWEVENT) activationChanged(event.window.event);
    // A listener may add or remove listeners: walk a copy.
    const auto listeners = m_listeners;
    for (const auto& entry : listeners)
        if (entry.second) entry.second(event);
}

void CCEGLView::activationChanged(uint8_t windowEvent)
{
    // A minimised window is the desktop's "background": the application
    // pauses until the window comes back.
    CCApplication* application = CCApplication::sharedApplication();
    // m_inBackground pairs the notifications: repeated minimise events send one background call,
    // and restore or maximise notify only after a minimise.
    if (windowEvent == SDL_WINDOWEVENT_MINIMIZED && !m_inBackground) {
        m_inBackground = true;
        if (application) application->applicationDidEnterBackground();
    } else if ((windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_MAXIMIZED) && m_inBackground) {
        m_inBackground = false;
        if (application) application->applicationWillEnterForeground();
    }
}

void CCEGLView::setFrameSize(float width, float height)
{
    m_frameSize = CCSize(width, height);
    updateLayout();
}

void CCEGLView::setFrameZoomFactor(float zoom)
{
    // !(zoom > 0) also rejects NaN; infinite zooms are rejected too.
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    m_frameZoomFactor = zoom;
    updateLayout();
}

void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // Invalid requests leave the previous design size and policy in place.
    if (!(width > 0) || !(height > 0) || policy == kResolutionUnKnown) return;
    m_requestedDesignSize = CCSize(width, height);
    m_policy = policy;
    updateLayout();
}

void CCEGLView::updateLayout()
{
    // Without a design resolution, the frame size itself is the design size, laid out with exact
    // fit.
    if (m_policy == kResolutionUnKnown)
        m_layout = computeDesignLayout(m_frameSize, m_frameSize, kResolutionExactFit);
    else
        m_layout = computeDesignLayout(m_frameSize, m_requestedDesignSize, m_policy);

    ViewMetrics metrics;
    metrics.winSize = m_layout.designSize;
    metrics.visibleOrigin = m_layout.visibleOrigin;
    metrics.visibleSize = m_layout.visibleSize;
    metrics.contentOffset = getContentOffset();
    // The content scale takes only the horizontal scale.
    metrics.contentScale = m_layout.scaleX;
    // The director is told only once the layout has an area.
    if (metrics.winSize.width > 0 && metrics.winSize.height > 0)
        CCDirector::sharedDirector()->setViewMetrics(metrics);
}

// The layout already centres the design area on the frame (cropped, bordered
// or widened by the policy), so the centre of the design area is the centre
// of the window and content needs no further offset.
CCPoint CCEGLView::getContentOffset() const
{
    return CCPointZero;
}

CCPoint CCEGLView::convertWindowPointToDesign(float x, float y) const
{
    const float zoom = m_frameZoomFactor;
    // Window points are divided by the zoom and made relative to the viewport's top edge, whose
    // origin counts bottom-up. Example: frame height 600, viewport y 50 and height 500 put the top
    // at 50, so window y 150 at zoom and scale 1 gives 100.
    const float frameX = x / zoom;
    const float frameY = y / zoom;
    const CCRect& vp = m_layout.viewPort;
    const float topOfViewPort = m_frameSize.height - vp.origin.y - vp.size.height;
    return CCPoint((frameX - vp.origin.x) / m_layout.scaleX, (frameY - topOfViewPort) / m_layout.scaleY);
}

void CCEGLView::applyViewportAndProjection()
{
    Renderer* renderer = Renderer::current();
    const CCRect& rect = m_layout.drawRect;
    const float zoom = m_frameZoomFactor;
    // The draw rectangle is in frame units; the zoom turns it into pixels, rounded to whole
    // pixels.
    renderer->setViewport(static_cast<int>(std::lround(rect.origin.x * zoom)),
                          static_cast<int>(std::lround(rect.origin.y * zoom)),
                          static_cast<int>(std::lround(rect.size.width * zoom)),
                          static_cast<int>(std::lround(rect.size.height * zoom)));
    // The visible part of the design space, which may start left of or below
    // the design area's origin, fills that rectangle.
    const CCSize& size = m_layout.visibleSize;
    const CCPoint& origin = m_layout.visibleOrigin;
    Renderer::Mat4 projection = Renderer::orthographic(size.width, size.height);
    if (size.width > 0 && size.height > 0) {
        // Subtracting 2 * origin / size from the translation moves design point origin to where 0
        // would sit. With origin.x = -40 and width 880, the x translation grows by 80/880. The
        // guard above avoids dividing by zero.
        projection[12] -= 2 * origin.x / size.width;
        projection[13] -= 2 * origin.y / size.height;
    }
    renderer->setProjection(projection);
}

} // namespace engine
