#pragma once

#include "desktop/WindowGeometry.h"

class WindowPort;

// The window modes and the size state machine that keeps the GL view in
// step with the window. Events come from the window system's glue:
// mode requests, size changes about to happen, the minimise command,
// restored and maximised sizes, the end of an interactive resize.
class WindowSizeController {
public:
    // `design` is the design size of the project's orientation; every switch
    // and resize sets it again, so portrait projects stay portrait.
    WindowSizeController(WindowPort& port, DesignSize design) : m_port(port), m_design(design) {}

    void setWindowMode(bool fullscreen, bool initial);
    // A posted mode request: saves progress first, then switches.
    void modeRequested(bool fullscreen);

    // A size change is about to happen. True when the window must keep its
    // size: the next two size changes after a switch or resize are refused.
    bool sizeChanging();
    // A system command; `minimise` when it is the minimise command.
    void systemCommand(bool minimise);
    void sizeRestored();
    void sizeMaximized();
    void sizeMoveFinished();

    // For window systems that report a size change only after it happened
    // (X11): an echo of the size the view already has, while the guard is
    // up, is absorbed; any other size resizes the view, so the view always
    // follows the window's real size.
    void sizeChanged(int width, int height);

    void resize();

    bool fullscreen() const { return m_fullscreen; }
    int sizeGuard() const { return m_sizeGuard; }
    bool restoreMaximized() const { return m_restoreMaximized; }
    int resizePending() const { return m_resizePending; }
    int frameWidth() const { return m_frameWidth; }
    int frameHeight() const { return m_frameHeight; }
    const DesignSize& designSize() const { return m_design; }

private:
    void setFrame(int width, int height);

    WindowPort& m_port;
    DesignSize m_design;
    bool m_fullscreen = false;
    int m_sizeGuard = 0;
    bool m_restoreMaximized = false;
    int m_resizePending = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};
