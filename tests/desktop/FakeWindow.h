/*
 * Fake WindowPort that appends a readable string to `calls` for each request that changes the
 * window, the frame, the design resolution or the saved progress, in the order it is made. Tests
 * set `monitor` and `maximized` beforehand and compare `calls` afterwards. placeWindow also sets
 * the client size that clientRect reports later.
 */
#pragma once

#include "desktop/WindowPort.h"

#include <string>
#include <vector>

// A window that records what the size state machine asks of it.
class FakeWindow : public WindowPort {
public:
    WindowRect monitorRect() override { return monitor; }
    void placeWindow(bool fullscreen, const WindowRect& rect) override
    {
        calls.push_back(std::string(fullscreen ? "place fullscreen " : "place windowed ") + describe(rect));
        // The client rect takes the placed width and height at origin 0,0, so a 1280x720 placement
        // at 10,20 later reads back as 1280x720@0,0.
        client = {0, 0, rect.width, rect.height};
    }
    WindowRect clientRect() override { return client; }
    bool isMaximized() override { return maximized; }
    // Unlike showNormal and showMaximized, this changes the flag without adding an entry to
    // `calls`.
    void noteMaximized(bool m) override { maximized = m; }
    void showNormal() override
    {
        maximized = false;
        calls.push_back("show normal");
    }
    void showMaximized() override
    {
        maximized = true;
        calls.push_back("show maximized");
    }
    void setFrameSize(int w, int h) override { calls.push_back("frame " + std::to_string(w) + "x" + std::to_string(h)); }
    void setDesignResolution(const DesignSize& s) override
    {
        // Design sizes are cut to whole numbers in the record, so 1280.7 shows as 1280.
        calls.push_back("design " + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)));
    }
    void saveProgress() override { calls.push_back("save"); }

    static std::string describe(const WindowRect& r)
    {
        return std::to_string(r.width) + "x" + std::to_string(r.height) + "@" + std::to_string(r.x) + "," +
               std::to_string(r.y);
    }

    // A 1920x1080 monitor at the origin unless a test sets another.
    WindowRect monitor{0, 0, 1920, 1080};
    WindowRect client;
    bool maximized = false;
    std::vector<std::string> calls;
};
