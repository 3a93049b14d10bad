#pragma once

// Requests to the program's window, posted as events that the window layer
// handles on its next turn (it saves progress before it switches the mode).
// The desktop shell installs its window layer here at start-up.
class QZPWindowRequests {
public:
    virtual ~QZPWindowRequests() = default;
    virtual void postFullscreen(bool fullscreen) = 0;
    virtual void postClose() = 0;

    // The installed window layer, or null. Not owned.
    static QZPWindowRequests* current();
    static void install(QZPWindowRequests* requests);
};
