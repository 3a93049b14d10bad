#include "objects/QZPObjectBackgroundGeometry.h"

#include <gtest/gtest.h>

using engine::CCPoint;
using engine::CCSize;
namespace bg = background_geometry;

namespace {
const CCSize kLandscape(1136, 640);
}

TEST(BackgroundGeometry, CentredLayerWorkedExample)
{
    // A 400-wide tile (200 at scale 2) anchored at the screen centre.
    const CCPoint anchor(568, 320);
    const float left = bg::edgeDistance(anchor, 0, -1, kLandscape);
    const float right = bg::edgeDistance(anchor, 0, 1, kLandscape);
    EXPECT_FLOAT_EQ(left, 568);
    EXPECT_FLOAT_EQ(right, 568);
    const float span = bg::span(200 * 2, left, right);
    EXPECT_FLOAT_EQ(span, 2336);
    EXPECT_EQ(bg::tileCount(span, 400), 6);
    const CCPoint start = bg::startPosition(anchor, 0, 400, left);
    EXPECT_FLOAT_EQ(start.x, 568 - 968);
    EXPECT_FLOAT_EQ(start.y, 320);
}

TEST(BackgroundGeometry, EdgeDistanceAlongTheTurnedAxis)
{
    struct Case {
        CCPoint anchor;
        float rotation;
        int direction;
        float expected;
    };
    const Case cases[] = {
        {CCPoint(100, 320), 0, -1, 100},
        {CCPoint(100, 320), 0, 1, 1036},
        // Turned 90 degrees clockwise the axis points down: the bottom edge 320 away.
        {CCPoint(568, 320), 90, 1, 320},
        {CCPoint(568, 320), 90, -1, 320},
        // 45 degrees from (100, 100) towards the lower left: the bottom edge at (0, 0).
        {CCPoint(100, 100), -45, -1, 141.42136f},
        // Outside the screen, heading away: nothing crossed.
        {CCPoint(-50, 320), 0, -1, 0},
        // Direction 0 names no far point.
        {CCPoint(568, 320), 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(bg::edgeDistance(c.anchor, c.rotation, c.direction, kLandscape), c.expected, 0.01)
            << c.anchor.x << "," << c.anchor.y << " r" << c.rotation << " d" << c.direction;
}

TEST(BackgroundGeometry, StartTurnsWithTheLayer)
{
    const CCPoint start = bg::startPosition(CCPoint(500, 300), 90, 100, 200);
    // 300 before the anchor along an axis turned 90 degrees clockwise: above it.
    EXPECT_NEAR(start.x, 500, 1e-3);
    EXPECT_NEAR(start.y, 600, 1e-3);
}

TEST(BackgroundGeometry, TileLoopAlwaysEnds)
{
    struct Case {
        float span;
        float step;
        int expected;
    };
    const Case cases[] = {
        {2336, 400, 6},
        {100, 100, 2},  // exactly the span is not past it
        {0, 10, 1},
        {2336, 0, 1},   // a tile scaled to nothing, or an overlap of a whole tile
        {2336, -50, 1}, // "Tiling Offset" below minus the width
        {2336, 0.001f, bg::kMaxTiles},
    };
    for (const Case& c : cases) EXPECT_EQ(bg::tileCount(c.span, c.step), c.expected) << c.span << " " << c.step;
}
