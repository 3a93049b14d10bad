#pragma once

// Placement arithmetic of the two window modes and the design size of a
// project, kept free of any window system so it can be checked on its own.

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct DesignSize {
    float width = 0;
    float height = 0;
    bool operator==(const DesignSize& o) const { return width == o.width && height == o.height; }
};

// How the design resolution fits the frame (the screen adjustment setting).
enum class DesignPolicy { NoBorder, FixedHeight, FixedWidth };

namespace WindowGeometry {

// Fullscreen: a borderless window covering the whole monitor.
WindowRect fullscreenRect(const WindowRect& monitor);

// Windowed: 60 % of the monitor's width and height (integer part), centred
// with integer halves: 1920 x 1080 at (0, 0) gives 1152 x 648 at (384, 216).
WindowRect windowedRect(const WindowRect& monitor);

WindowRect placementFor(bool fullscreen, const WindowRect& monitor);

// Orientation 0 is landscape (1136 x 640); anything else is portrait
// (640 x 1136), which is also what a missing orientation reads as.
DesignSize designSizeFor(int orientation);

// Screen adjustment 1 fixes the height, 2 the width; 0 and any unknown
// value use the no-border policy.
DesignPolicy policyForAdjustment(int screenAdjustment);

} // namespace WindowGeometry
