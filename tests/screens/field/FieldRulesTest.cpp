#include "screens/field/DeletionEdges.h"
#include "screens/field/FieldKeypad.h"
#include "screens/field/FieldMath.h"

#include "objects/gameplay/QZPInputAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;

TEST(FieldKeypad, TranslatesDirectionAndSelectCodes)
{
    struct Case {
        int code;
        int down;
        int up;
    };
    const Case cases[] = {
        {19, kCharacterMoveUpButton, kCharacterMoveUpButton},
        {20, kCharacterMoveDownButton, kCharacterMoveDownButton},
        {21, kCharacterMoveLeftButton, kCharacterMoveLeftButton},
        {22, kCharacterMoveRightButton, kCharacterMoveRightButton},
        {23, kCharacterJumpButton, kCharacterJumpButton},
        {96, kCharacterJumpButton, kCharacterJumpButton},
        {99, kCharacterJumpButton, kCharacterJumpButton},
        {100, kCharacterJumpButton, kCharacterJumpButton},
        {4, 0, 0},
        {97, 0, 0},
        {24, 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldKeypad::actionForKeyDown(c.code), c.down) << c.code;
        EXPECT_EQ(FieldKeypad::actionForKeyUp(c.code), c.up) << c.code;
    }
}

TEST(FieldMath, GameSpeedRampAndDecay)
{
    struct Case {
        float speed, decay, increase, min, max, expected;
    };
    const Case cases[] = {
        {5, 0, 0.5f, 3, 10, 5.5f},   // ramps up
        {9.8f, 0, 0.5f, 3, 10, 10},  // capped at max
        {1, 0, 0.1f, 3, 10, 3},      // raised to min
        {5, 0, 0, 8, 6, 6},          // min above max: max wins
        {5, 0.1f, 1, 3, 10, 4.9f},   // decays, ignoring the ramp
        {0.05f, 0.1f, 1, 3, 10, 0},  // never below 0
        {0, 0.1f, 1, 3, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FieldMath::nextGameSpeed(c.speed, c.decay, c.increase, c.min, c.max), c.expected)
            << c.speed << " " << c.decay;
    }
}

TEST(FieldMath, OnlyMovementAlongTheGameDirectionScores)
{
    const CCPoint right(1, 0);
    EXPECT_FLOAT_EQ(FieldMath::forwardDistance(right, CCPoint(5, 3)), 5);
    EXPECT_FLOAT_EQ(FieldMath::forwardDistance(right, CCPoint(-5, 3)), 0);
    EXPECT_FLOAT_EQ(FieldMath::forwardDistance(right, CCPoint(0, 7)), 0);
    const CCPoint up(0, 1);
    EXPECT_FLOAT_EQ(FieldMath::forwardDistance(up, CCPoint(2, 4)), 4);
    EXPECT_FLOAT_EQ(FieldMath::forwardDistance(up, CCPoint(2, -4)), 0);
}

TEST(FieldMath, MagnetPullsNearObjectsHarder)
{
    const CCPoint centre(100, 100);
    bool pulled = false;
    // 399 away: almost all of the distance is kept.
    const CCPoint far = FieldMath::magnetPull(CCPoint(499, 100), centre, &pulled);
    EXPECT_TRUE(pulled);
    const float kept = 1 - std::pow(1.0f / 400, 3);
    EXPECT_NEAR(far.x, 100 + 399 * kept, 1e-3);
    EXPECT_FLOAT_EQ(far.y, 100);
    // At the characters it stays there.
    const CCPoint at = FieldMath::magnetPull(centre, centre, &pulled);
    EXPECT_TRUE(pulled);
    EXPECT_EQ(at, centre);
    // Halfway: (1 - 0.5^3) of the distance is kept.
    const CCPoint half = FieldMath::magnetPull(CCPoint(100, 300), centre, &pulled);
    EXPECT_NEAR(half.y, 100 + 200 * 0.875f, 1e-3);
    // Out of reach: untouched.
    const CCPoint out = FieldMath::magnetPull(CCPoint(100, 500), centre, &pulled);
    EXPECT_FALSE(pulled);
    EXPECT_EQ(out, CCPoint(100, 500));
}

TEST(FieldMath, RotationKeepsItsQuadrant)
{
    // A node turned by r degrees (clockwise) has b = -sin(r) * scale.
    for (float degrees : {0.0f, 30.0f, 120.0f, 179.0f, -150.0f, -45.0f, 90.0f}) {
        const float r = degrees * 0.017453292f;
        const float sx = 2, sy = 0.5f;
        const auto parts = FieldMath::decompose(std::cos(r) * sx, -std::sin(r) * sx, std::sin(r) * sy,
                                                std::cos(r) * sy, 7, -3);
        EXPECT_NEAR(parts.rotation, degrees, 1e-3) << degrees;
        EXPECT_NEAR(parts.scaleX, sx, 1e-5);
        EXPECT_NEAR(parts.scaleY, sy, 1e-5);
        EXPECT_EQ(parts.position, CCPoint(7, -3));
    }
}

TEST(FieldMath, FiniteNeedsBothCoordinates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(FieldMath::isFinite(CCPoint(1, 2)));
    EXPECT_FALSE(FieldMath::isFinite(CCPoint(nan, 2)));
    EXPECT_FALSE(FieldMath::isFinite(CCPoint(1, nan)));
    EXPECT_FALSE(FieldMath::isFinite(CCPoint(inf, 2)));
    EXPECT_FALSE(FieldMath::isFinite(CCPoint(1, -inf)));
}

TEST(DeletionEdges, RemovesWhatLiesWhollyBeyondASideOrTheBack)
{
    // Window 1136 x 640 at the origin: the area is x in [-300, 1436],
    // y in [-550, 1190]; the front (right) is never tested.
    struct Case {
        const char* what;
        CCRect rect;
        float sides, back;
        CCPoint world;
        float angle;
        bool removed;
    };
    const Case cases[] = {
        {"inside", CCRect(500, 300, 100, 100), 550, 300, {}, 0, false},
        {"below the bottom", CCRect(500, -700, 100, 100), 550, 300, {}, 0, true},
        {"straddling the bottom", CCRect(500, -600, 100, 100), 550, 300, {}, 0, false},
        {"above the top", CCRect(500, 1300, 100, 100), 550, 300, {}, 0, true},
        {"behind the back", CCRect(-450, 300, 100, 100), 550, 300, {}, 0, true},
        {"beyond the front", CCRect(1600, 300, 100, 100), 550, 300, {}, 0, false},
        {"sides off", CCRect(500, -700, 100, 100), -1, 300, {}, 0, false},
        {"back off", CCRect(-2000, 300, 100, 100), 550, -1, {}, 0, false},
        // With the back off its 300 still shapes the side edges' corners.
        {"back off, side still tested", CCRect(500, -700, 100, 100), 550, -1, {}, 0, true},
        // The camera moved 1000 right: the back edge now lies at x = 700.
        {"left behind by the camera", CCRect(550, 300, 100, 100), 550, 300, {-1000, 0}, 0, true},
        // Game direction 90 runs down the screen: the back is at the top,
        // the sides left and right.
        {"turned: above is behind", CCRect(500, 1300, 100, 100), 550, 300, {}, 90, true},
        {"turned: below is the front", CCRect(500, -2000, 100, 100), 550, 300, {}, 90, false},
        {"turned: left of a side", CCRect(-450, 300, 100, 100), 550, 300, {}, 90, true},
    };
    for (const Case& c : cases) {
        DeletionArea area;
        area.window = CCSize(1136, 640);
        area.worldPosition = c.world;
        area.gameDirectionDegrees = c.angle;
        area.sidesMargin = c.sides;
        area.backMargin = c.back;
        EXPECT_EQ(area.isBeyond(c.rect), c.removed) << c.what;
    }
}

// A window of another shape than the design's: what it shows beyond the
// design area grown by the margins stays, what lies beyond that goes; a
// window that shows less removes nothing sooner.
TEST(DeletionEdges, KeepsWhatTheWindowShowsBeyondTheMargins)
{
    struct Case {
        const char* what;
        CCRect shown;
        CCRect rect;
        float angle;
        bool removed;
    };
    const CCRect wide(-569.78f, 0, 2275.56f, 640); // 32:9 under a fixed height
    const CCRect tall(0, -1384, 1136, 3408);       // 1:3 under a fixed width
    const CCRect narrow(354.67f, 0, 426.67f, 640); // 2:3 under a fixed height
    const Case cases[] = {
        {"shown behind the back margin", wide, CCRect(-500, 300, 100, 100), 0, false},
        {"behind what a wide window shows", wide, CCRect(-700, 300, 100, 100), 0, true},
        {"shown below the side margin", tall, CCRect(500, -1300, 100, 100), 0, false},
        {"below what a tall window shows", tall, CCRect(500, -1500, 100, 100), 0, true},
        {"a narrow window keeps the margins", narrow, CCRect(-250, 300, 100, 100), 0, false},
        {"a narrow window removes as before", narrow, CCRect(-450, 300, 100, 100), 0, true},
        // Running down the screen the sides are left and right.
        {"turned: shown beside the side margin", wide, CCRect(-500, 300, 100, 100), 90, false},
        {"turned: beside what the window shows", wide, CCRect(-700, 300, 100, 100), 90, true},
    };
    for (const Case& c : cases) {
        DeletionArea area;
        area.window = CCSize(1136, 640);
        area.shown = c.shown;
        area.gameDirectionDegrees = c.angle;
        EXPECT_EQ(area.isBeyond(c.rect), c.removed) << c.what;
    }
}
