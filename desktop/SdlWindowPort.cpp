/*
 * Carries out the window-size state machine's requests on the GL view's SDL window: placing and
 * sizing it, reading the monitor and client sizes, and passing frame and design sizes to the view.
 * m_maximized is kept here instead of being read back from SDL; the machine sets it, and each
 * placement clears it.
 */
#include "desktop/SdlWindowPort.h"

#include "engine/window/CCEGLView.h"
#include "desktop/X11KeyEvents.h"

#include <SDL.h>

#include <utility>

SdlWindowPort::SdlWindowPort(engine::CCEGLView& view, std::function<void()> saveProgress)
    : m_view(view), m_saveProgress(std::move(saveProgress))
{
}

WindowRect SdlWindowPort::monitorRect()
{
    SDL_Window* window = m_view.getWindowHandle();
    // Without a window, or when SDL reports no display, the first display is used.
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    SDL_Rect bounds;
    // When SDL cannot give the display's bounds, a 1280 by 720 area at the origin is assumed.
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return {0, 0, 1280, 720};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

void SdlWindowPort::placeWindow(bool fullscreen, const WindowRect& rect)
{
    SDL_Window* window = m_view.getWindowHandle();
    if (!window) return;
    // A maximized window is restored first, so that the size and position set below take effect.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window);
    m_maximized = false;
    // Fullscreen here is a borderless window of fixed size that covers the given rect.
    SDL_SetWindowBordered(window, fullscreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window, fullscreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window, rect.width, rect.height);
    SDL_SetWindowPosition(window, rect.x, rect.y);
    SDL_ShowWindow(window);
    // Restyling may select key events again; OIS stays the only listener.
    X11KeyEvents::leaveKeysToOis(window);
}

WindowRect SdlWindowPort::clientRect()
{
    SDL_Window* window = m_view.getWindowHandle();
    WindowRect rect;
    if (window) SDL_GetWindowSize(window, &rect.width, &rect.height);
    return rect;
}

void SdlWindowPort::showMaximized()
{
    m_maximized = true;
    if (SDL_Window* window = m_view.getWindowHandle()) SDL_MaximizeWindow(window);
}

void SdlWindowPort::setFrameSize(int width, int height)
{
    m_view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    m_view.setFrameZoomFactor(1.0f);
}

void SdlWindowPort::setDesignResolution(const DesignSize& size)
{
    // The view keeps the resolution policy it already has.
    m_view.setDesignResolutionSize(size.width, size.height, m_view.getResolutionPolicy());
}

void SdlWindowPort::saveProgress()
{
    if (m_saveProgress) m_saveProgress();
}
