/*
 * Checks WindowGeometry's pure functions. The windowed rectangle is 60 % of the monitor, centred
 * and offset by the monitor's origin, and fullscreen is the monitor rectangle itself. placementFor
 * picks between the two, designSizeFor maps orientation 0 to landscape and 1 to portrait, and
 * policyForAdjustment maps 1 and 2 to fixed height and fixed width and every other tested value to
 * NoBorder.
 */
#include "desktop/WindowGeometry.h"

#include <gtest/gtest.h>

TEST(WindowGeometry, WindowedIsSixtyPercentCentredOnTheMonitor)
{
    // 1920 * 0.6 = 1152 and 1080 * 0.6 = 648; each offset is half the monitor minus half the
    // window, so 960 - 576 = 384 and 540 - 324 = 216, and for 1366x767 it is 683 - 409 = 274 and
    // 383 - 230 = 153.
    EXPECT_EQ(WindowGeometry::windowedRect({0, 0, 1920, 1080}), (WindowRect{384, 216, 1152, 648}));
    // A second monitor to the right: placed relative to its corner.
    EXPECT_EQ(WindowGeometry::windowedRect({1920, 0, 1920, 1080}), (WindowRect{2304, 216, 1152, 648}));
    // Odd sizes: integer part of 60 %, integer halves.
    EXPECT_EQ(WindowGeometry::windowedRect({0, 0, 1366, 767}), (WindowRect{274, 153, 819, 460}));
}

TEST(WindowGeometry, FullscreenCoversTheWholeMonitor)
{
    EXPECT_EQ(WindowGeometry::fullscreenRect({10, 20, 1280, 1024}), (WindowRect{10, 20, 1280, 1024}));
    EXPECT_EQ(WindowGeometry::placementFor(true, {0, 0, 800, 600}), (WindowRect{0, 0, 800, 600}));
    // An 800x600 monitor gives a 480x360 window at (800 - 480) / 2 = 160 and (600 - 360) / 2 =
    // 120.
    EXPECT_EQ(WindowGeometry::placementFor(false, {0, 0, 800, 600}), (WindowRect{160, 120, 480, 360}));
}

TEST(WindowGeometry, DesignSizeFollowsTheOrientation)
{
    EXPECT_EQ(WindowGeometry::designSizeFor(0), (DesignSize{1136, 640}));
    EXPECT_EQ(WindowGeometry::designSizeFor(1), (DesignSize{640, 1136}));
}

TEST(WindowGeometry, ScreenAdjustmentPicksThePolicy)
{
    EXPECT_EQ(WindowGeometry::policyForAdjustment(0), DesignPolicy::NoBorder);
    EXPECT_EQ(WindowGeometry::policyForAdjustment(1), DesignPolicy::FixedHeight);
    EXPECT_EQ(WindowGeometry::policyForAdjustment(2), DesignPolicy::FixedWidth);
    // Both 3 and -1 fall back to NoBorder, so out-of-range adjustments are not rejected.
    EXPECT_EQ(WindowGeometry::policyForAdjustment(3), DesignPolicy::NoBorder);
    EXPECT_EQ(WindowGeometry::policyForAdjustment(-1), DesignPolicy::NoBorder);
}
