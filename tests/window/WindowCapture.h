#pragma once

// Reads what an X11 window shows, for tests that look at another process's
// window (the real player's) on the display named by $DISPLAY.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

// Tightly packed RGBA rows, top row first; empty when nothing could be read.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // Number of different colours, counted up to `limit`.
    int colourCount(int limit) const;
};

class WindowCapture {
public:
    WindowCapture();
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    bool connected() const { return m_display != nullptr; }

    // The window's contents; an empty image when the window is gone, unmapped
    // or not fully on the screen (the X server refuses to read it then).
    CapturedImage capture(const std::string& windowId) const;

    // Captures until two captures in a row are the same but for looping
    // animations (at most 1 % of the pixels differ) and `accept` takes the
    // second: the window shows a settled picture of the wanted kind. An empty
    // image when that does not happen within `seconds`.
    CapturedImage waitForSteady(const std::string& windowId, int seconds,
                                const std::function<bool(const CapturedImage&)>& accept) const;
    // The same for a picture of many colours: a screen past the loading
    // splash, which without "Default.png" is one flat colour.
    CapturedImage waitForDetailedPicture(const std::string& windowId, int seconds) const;

private:
    _XDisplay* m_display = nullptr;
};
