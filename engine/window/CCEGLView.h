#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/window/ResolutionPolicy.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class GLRenderer;

// The GL view: the SDL2 window with its OpenGL 2.1 context, the frame (window
// client) size, the design resolution and its policy. The view object exists
// without a window, so the design-resolution maths work headless; the host
// opens the window with `createWindow`.
class CCEGLView {
public:
    // Sees every window event first; setting `processed` stops the view's own
    // handling and the listeners for that event.
    using WndProc = std::function<void(const SDL_Event& event, bool& processed)>;
    // Listeners see the events that the hook left unprocessed (touch from the mouse, keys...).
    using EventListener = std::function<void(const SDL_Event& event)>;

    static CCEGLView* sharedOpenGLView();
    // Closes the window and drops the view (tests; program exit).
    static void purgeSharedOpenGLView();

    ~CCEGLView();

    // --- window
    // Opens the window on SDL's x11 driver (forced: the input library needs an
    // X11 window) with an OpenGL 2.1 context, GLEW and vsync. Refuses, with a
    // log line, when no X11 display is reachable or SDL runs another driver.
    bool createWindow(const std::string& title, int width, int height, bool visible = true);
    void destroyWindow();
    bool isOpenGLReady() const { return m_window != nullptr; }
    SDL_Window* getWindowHandle() const { return m_window; }
    // The X11 window id (0 without a window).
    unsigned long getX11WindowId() const;
    GLRenderer* renderer() const { return m_renderer.get(); }

    // The window title.
    void setViewName(const std::string& name);
    const std::string& getViewName() const { return m_viewName; }

    // --- events
    void setWndProc(WndProc hook) { m_wndProc = std::move(hook); }
    int addEventListener(EventListener listener);
    void removeEventListener(int id);
    // Delivers pending SDL events: hook first, then the view (close), then listeners.
    void pollEvents();
    void handleEvent(const SDL_Event& event);
    // True once the window was asked to close (or `end` was called).
    bool windowShouldClose() const { return m_shouldClose; }
    void end() { m_shouldClose = true; }

    // --- frame and design resolution
    // Records the frame (the window's client size); never resizes the window.
    void setFrameSize(float width, float height);
    const CCSize& getFrameSize() const { return m_frameSize; }
    void setFrameZoomFactor(float zoom);
    float getFrameZoomFactor() const { return m_frameZoomFactor; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy's adjustment.
    const CCSize& getDesignResolutionSize() const { return m_layout.designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    float getScaleX() const { return m_layout.scaleX; }
    float getScaleY() const { return m_layout.scaleY; }
    const CCRect& getViewPortRect() const { return m_layout.viewPort; }
    CCSize getVisibleSize() const { return m_layout.visibleSize; }
    CCPoint getVisibleOrigin() const { return m_layout.visibleOrigin; }
    // The director's content offset: (0, 0), as the viewport centres the design area.
    CCPoint getContentOffset() const;

    // A window pixel (origin top-left) to design points (origin top-left).
    CCPoint convertWindowPointToDesign(float x, float y) const;

    // Sets the GL viewport and projection of the current frame (window target).
    void applyViewportAndProjection();

private:
    // Minimising and restoring the window send the application to the
    // background and back.
    void activationChanged(uint8_t windowEvent);
    CCEGLView();
    void updateLayout();

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    std::unique_ptr<GLRenderer> m_renderer;
    std::string m_viewName;
    WndProc m_wndProc;
    std::vector<std::pair<int, EventListener>> m_listeners;
    int m_nextListenerId = 1;
    bool m_shouldClose = false;
    bool m_inBackground = false;

    CCSize m_frameSize;
    float m_frameZoomFactor = 1.0f;
    CCSize m_requestedDesignSize;
    ResolutionPolicy m_policy = kResolutionUnKnown;
    DesignLayout m_layout;
};

} // namespace engine
