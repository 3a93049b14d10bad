#pragma once

#include "desktop/WindowPort.h"

#include <functional>

namespace engine {
class CCEGLView;
}

// The window-size state machine's window: the GL view's SDL window.
class SdlWindowPort : public WindowPort {
public:
    SdlWindowPort(engine::CCEGLView& view, std::function<void()> saveProgress);

    WindowRect monitorRect() override;
    void placeWindow(bool fullscreen, const WindowRect& rect) override;
    WindowRect clientRect() override;
    bool isMaximized() override { return m_maximized; }
    void noteMaximized(bool maximized) override { m_maximized = maximized; }
    // The window system has already minimised the window when this runs.
    void showNormal() override { m_maximized = false; }
    void showMaximized() override;
    void setFrameSize(int width, int height) override;
    void setDesignResolution(const DesignSize& size) override;
    void saveProgress() override;

private:
    engine::CCEGLView& m_view;
    std::function<void()> m_saveProgress;
    bool m_maximized = false;
};
