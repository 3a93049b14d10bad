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
    // `closing` runs when the window is about to close (saves progress);
    // `endRun` ends the main loop for a posted close request.
    WindowEventHook(WindowSizeController& controller, WindowPort& port, std::function<void()> closing,
                    std::function<void()> endRun);

    // Answers true when the event was handled here and the view must not see it.
    bool handle(const SDL_Event& event);

private:
    void windowEvent(const SDL_Event& event);

    WindowSizeController& m_controller;
    WindowPort& m_port;
    std::function<void()> m_closing;
    std::function<void()> m_endRun;
};
