/*
 * Routes each SDL event before the GL view sees it. Posted mode and close requests are handled in
 * handle and swallowed. SDL_QUIT runs the closing action but still reaches the view. Window events
 * go through windowEvent to the size controller, the window port and the optional actions.
 */
#include "desktop/WindowEventHook.h"

#include "desktop/PostedEvents.h"
#include "desktop/WindowPort.h"
#include "desktop/WindowSizeController.h"

#include <SDL.h>

#include <utility>

WindowEventHook::WindowEventHook(WindowSizeController& controller, WindowPort& port, Actions actions)
    : m_controller(controller), m_port(port), m_actions(std::move(actions))
{
}

bool WindowEventHook::handle(const SDL_Event& event)
{
    if (event.type == PostedEvents::modeRequestType()) {
        // A nonzero user code asks for fullscreen, zero for windowed.
        m_controller.modeRequested(event.user.code != 0);
        return true;
    }
    if (event.type == PostedEvents::closeRequestType()) {
        // Closing (saving progress) runs before the loop is told to end.
        run(m_actions.closing);
        run(m_actions.endRun);
        return true;
    }
    if (event.type == SDL_QUIT) {
        // The view ends the loop itself.
        run(m_actions.closing);
        return false;
    }
    if (event.type == SDL_WINDOWEVENT) windowEvent(event);
    return false;
}

void WindowEventHook::windowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        run(m_actions.closing);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        run(m_actions.focusLost);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_controller.sizeChanged(event.window.data1, event.window.data2);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_controller.systemCommand(true);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_port.noteMaximized(true);
        m_controller.systemCommand(false);
        m_controller.sizeMaximized();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        m_controller.systemCommand(false);
        // When the minimise had left a maximised window, restoreMaximized is still set and
        // sizeRestored maximises it again, so the port keeps its maximised note; otherwise the
        // window really left that state.
        if (!m_controller.restoreMaximized()) m_port.noteMaximized(false);
        m_controller.sizeRestored();
        break;
    default:
        break;
    }
}
