#pragma once

#include "desktop/WindowGeometry.h"

// What the window-size state machine asks of the window system and the GL
// view. The SDL shell implements it; tests use a fake.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    // The full rectangle of the monitor nearest the window.
    virtual WindowRect monitorRect() = 0;
    // Restyles (borderless or bordered and resizable), places and shows the window.
    virtual void placeWindow(bool fullscreen, const WindowRect& rect) = 0;
    virtual WindowRect clientRect() = 0;
    virtual bool isMaximized() = 0;
    // The window system reports that the window was maximised or left that state.
    virtual void noteMaximized(bool maximized) = 0;
    virtual void showNormal() = 0;
    virtual void showMaximized() = 0;

    // The GL view: frame size (with zoom 1) and design resolution with the
    // view's current policy.
    virtual void setFrameSize(int width, int height) = 0;
    virtual void setDesignResolution(const DesignSize& size) = 0;

    virtual void saveProgress() = 0;
};
