// The closest point on a line, the field's area in windows of every shape,
// the solid-colour sprite and 1-D noise.
#include "engine/base/Random.h"
#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCSprite.h"
#include "objects/QZPFieldGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using engine::CCPoint;

struct LineCase {
    double ax, ay, bx, by, px, py;
    float x, y;
};

TEST(FieldGeometryTest, ClosestPointOnLine)
{
    const LineCase cases[] = {
        {0, 0, 10, 0, 3, 5, 3, 0},           // horizontal
        {0, 0, 10, 10, 10, 0, 5, 5},         // diagonal
        {5, -100, 5, 100, 9, 7, 5, 7},       // vertical: the nudge keeps it finite
        {-10000, 300, 10000, 300, 42, -7, 42, 300}, // a game-direction line: far ends, double precision
    };
    for (const LineCase& c : cases) {
        const CCPoint p = closestPointOnLine(c.ax, c.ay, c.bx, c.by, c.px, c.py);
        EXPECT_NEAR(p.x, c.x, 0.01) << c.px << "," << c.py;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.px << "," << c.py;
    }
}

// The design area 1136 x 640 with the margins 300 (along the game
// direction) and 550 (across it) reaches 868 and 870 from its middle; a
// window that shows more than that on a side reaches as far as it shows
// there, one that shows less leaves the area as it is.
struct AreaCase {
    const char* name;
    engine::CCRect shown;
    float turn;
    float alongMin, alongMax, acrossMin, acrossMax;
};

TEST(FieldGeometryTest, TheFieldAreaHoldsTheMarginsAndWhatTheWindowShows)
{
    const float pi = static_cast<float>(M_PI);
    const AreaCase cases[] = {
        {"the design's shape", {0, 0, 1136, 640}, 0, -868, 868, -870, 870},
        {"a tall window under a fixed height", {354.67f, 0, 426.67f, 640}, 0, -868, 868, -870, 870},
        {"a 32:9 window under a fixed height", {-569.78f, 0, 2275.56f, 640}, 0, -1137.78f, 1137.78f, -870, 870},
        {"a 1:3 window under a fixed width", {0, -1384, 1136, 3408}, 0, -868, 868, -1704, 1704},
        {"a window shifted to one side", {0, 0, 2000, 640}, 0, -868, 1432, -870, 870},
        // A game running down the screen: along is down, across is to the right.
        {"turned, a 32:9 window", {-569.78f, 0, 2275.56f, 640}, -pi / 2, -868, 868, -1137.78f, 1137.78f},
        {"turned, a 1:3 window", {0, -1384, 1136, 3408}, -pi / 2, -1704, 1704, -870, 870},
    };
    for (const AreaCase& c : cases) {
        const FieldArea area = FieldArea::around(engine::CCSize(1136, 640), c.shown, 300, 550, c.turn);
        EXPECT_EQ(area.centre, CCPoint(568, 320)) << c.name;
        EXPECT_NEAR(area.alongMin, c.alongMin, 0.05) << c.name;
        EXPECT_NEAR(area.alongMax, c.alongMax, 0.05) << c.name;
        EXPECT_NEAR(area.acrossMin, c.acrossMin, 0.05) << c.name;
        EXPECT_NEAR(area.acrossMax, c.acrossMax, 0.05) << c.name;
    }
}

TEST(FieldGeometryTest, TheFieldAreaTurnsItsAxes)
{
    FieldArea area;
    area.centre = CCPoint(100, 50);
    area.turn = 0;
    EXPECT_EQ(area.at(10, 20), CCPoint(110, 70));
    area.turn = static_cast<float>(-M_PI / 2); // along points down, across to the right
    const CCPoint turned = area.at(10, 20);
    EXPECT_NEAR(turned.x, 120, 1e-4);
    EXPECT_NEAR(turned.y, 40, 1e-4);
}

TEST(FieldGeometryTest, SolidColourSpriteStretchesOneRgbaPixel)
{
    engine::CCSprite* sprite = createSolidColorSprite(300, 200, 10, 20, 30, 128);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::CCSize(300, 200));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 1u);
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 1u);
}

TEST(FieldGeometryTest, NoiseIsZeroAtIntegersBoundedAndSeeded)
{
    engine::Random::seed(5);
    resetNoise1D();
    std::vector<float> first;
    for (int i = -50; i <= 50; ++i) EXPECT_EQ(noise1D(static_cast<float>(i)), 0.0f);
    bool varies = false;
    for (float x = -20.0f; x < 20.0f; x += 0.137f) {
        const float v = noise1D(x);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        varies = varies || std::fabs(v) > 0.01f;
        first.push_back(v);
    }
    EXPECT_TRUE(varies);
    // Far arguments (the table index wraps) and non-finite ones stay sound.
    EXPECT_EQ(noise1D(1e12f), noise1D(1e12f));
    EXPECT_EQ(noise1D(std::nanf("")), 0.0f);
    EXPECT_EQ(noise1D(-1e30f), noise1D(-1e30f));

    engine::Random::seed(5);
    resetNoise1D();
    size_t i = 0;
    for (float x = -20.0f; x < 20.0f; x += 0.137f) EXPECT_EQ(noise1D(x), first[i++]);
    resetNoise1D();
}

TEST(FieldGeometryTest, NoiseFollowsTheReferenceFormula)
{
    // The slopes at the two lattice points are their gradients g0 and g1;
    // at the midpoint the smooth step is 0.5, so the value is (g0 - g1) / 4.
    engine::Random::seed(11);
    resetNoise1D();
    const float h = 1e-3f;
    const float g0 = noise1D(3.0f + h) / h;
    const float g1 = noise1D(4.0f - h) / -h;
    EXPECT_NEAR(noise1D(3.5f), 0.25f * g0 - 0.25f * g1, 0.01f);
    resetNoise1D();
}
