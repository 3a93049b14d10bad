/*
 * Pure arithmetic for window placement in either mode, plus the design size and fit policy picked
 * from project settings; no window system is touched.
 */
#include "desktop/WindowGeometry.h"

namespace WindowGeometry {

WindowRect fullscreenRect(const WindowRect& monitor)
{
    return monitor;
}

WindowRect windowedRect(const WindowRect& monitor)
{
    WindowRect r;
    r.width = static_cast<int>(monitor.width * 0.6);
    r.height = static_cast<int>(monitor.height * 0.6);
    // Integer halves round down: a 1921-wide monitor at x 0 gives width 1152 (from 1152.6) and x =
    // 960 - 576 = 384.
    r.x = monitor.x + monitor.width / 2 - r.width / 2;
    r.y = monitor.y + monitor.height / 2 - r.height / 2;
    return r;
}

WindowRect placementFor(bool fullscreen, const WindowRect& monitor)
{
    return fullscreen ? fullscreenRect(monitor) : windowedRect(monitor);
}

DesignSize designSizeFor(int orientation)
{
    if (orientation == 0) return {1136, 640};
    return {640, 1136};
}

DesignPolicy policyForAdjustment(int screenAdjustment)
{
    switch (screenAdjustment) {
    case 1: return DesignPolicy::FixedHeight;
    case 2: return DesignPolicy::FixedWidth;
    default: return DesignPolicy::NoBorder;
    }
}

} // namespace WindowGeometry
