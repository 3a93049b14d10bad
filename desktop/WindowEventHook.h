#pragma once

#include <functional>

union SDL_Event;
class WindowPort;
class WindowSizeController;

// The window hook: sees every window event before the GL view and keeps the
// view in step with the window through the size state machine. Mode
// requests and close requests arrive as posted events.
class WindowEventHook {
public:
    struct Actions {
        // The window is about to close (saves progress).
        std::function<void()> closing;
        // Ends the main loop, for a posted close request.
        std::function<void()> endRun;
        // The window lost the keyboard focus: key releases go elsewhere now.
        std::function<void()> focusLost;
    };

    WindowEventHook(WindowSizeController& controller, WindowPort& port, Actions actions);

    // Answers true when the event was handled here and the view must not see it.
    bool handle(const SDL_Event& event);

private:
    void windowEvent(const SDL_Event& event);
    static void run(const std::function<void()>& action)
    {
        if (action) action();
    }

    WindowSizeController& m_controller;
    WindowPort& m_port;
    Actions m_actions;
};
