/*
 * Runs the director's frame cycle over the GL view. Events and the close state come from the view.
 * Each frame's delta is measured, with a timed wait when no vsync swap has paced the frame. Each
 * frame then starts with a clear, viewport and projection, and ends with a buffer swap.
 */
#include "engine/window/SDLDirectorBackend.h"

#include <SDL2/SDL.h>

#include "engine/platform/Clock.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/window/CCEGLView.h"

namespace engine {

SDLDirectorBackend::SDLDirectorBackend(CCEGLView* view) : m_view(view)
{
    // Vsync counts only with an open window whose swap interval is nonzero; otherwise frames are
    // paced by the timed wait below.
    m_vsync = m_view && m_view->isOpenGLReady() && SDL_GL_GetSwapInterval() != 0;
}

void SDLDirectorBackend::pollEvents()
{
    if (m_view) m_view->pollEvents();
}

bool SDLDirectorBackend::shouldClose() const
{
    // Without a view the backend reports itself closed.
    return !m_view || m_view->windowShouldClose();
}

double SDLDirectorBackend::now() const
{
    return Clock::seconds();
}

float SDLDirectorBackend::nextFrameDelta(double animationInterval)
{
    double t = now();
    // The first call only starts the clock and reports one animation interval as the delta.
    if (m_lastFrameStart < 0) {
        m_lastFrameStart = t;
        m_lastFrameTime = animationInterval;
        return static_cast<float>(animationInterval);
    }
    if ((!m_vsync || !m_swapped) && !Clock::isManual()) {
        // Without vsync (or without a swap, while the director's animation is
        // stopped) nothing waits for the display: pace the frames ourselves.
        const double due = m_lastFrameStart + animationInterval;
        // At an interval of 1/60 s with 5 ms already gone, this waits about 11.67 ms, which the
        // cast truncates to 11 ms.
        if (due > t) SDL_Delay(static_cast<Uint32>((due - t) * 1000.0));
        t = now();
    }
    double dt = t - m_lastFrameStart;
    m_lastFrameStart = t;
    // A clock that goes backwards gives a zero delta, never a negative one.
    if (dt < 0) dt = 0;
    m_lastFrameTime = dt;
    m_swapped = false;
    return static_cast<float>(dt);
}

void SDLDirectorBackend::beginFrame()
{
    Renderer* renderer = Renderer::current();
    renderer->beginFrame();
    if (m_view) m_view->applyViewportAndProjection();
    renderer->clear(0, 0, 0, 1);
    MatrixStack::reset();
}

void SDLDirectorBackend::endFrame()
{
    Renderer::current()->endFrame();
    if (m_view && m_view->getWindowHandle()) {
        SDL_GL_SwapWindow(m_view->getWindowHandle());
        m_swapped = true;
    }
}

} // namespace engine
