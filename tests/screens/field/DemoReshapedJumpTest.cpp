// What follows a jump in which the demo's window changed its shape. Once the
// runner is back on the ground, its next double jump meets the frame's top
// as in a game begun in that window: the frame stays where play keeps it and
// the top holds the runner at once (after a change high in the jump, while
// paused there, in a drag of many shapes a frame apart, under each policy
// that moves the frame). In a window so wide that the runner's ground lies
// under the frame's bottom, the frame placed down to the runner keeps
// following it back down onto that ground after each jump.

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

using engine::CCPoint;

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo21x9;
using testing_support::kDemo4x3;
using testing_support::kDemoPolicy;
using testing_support::kDemoTall;

constexpr float kStanding = testing_support::kDemoStandingY;
// The top pushes the runner back in the frame after it rose past it: by then
// it has risen one frame's way beyond (about 10 points at a double jump's top).
constexpr float kOneFrameRise = 12;

// A window `t` of the way from one shape to another (a drag of its corner).
WindowShapeCase between(const WindowShapeCase& from, const WindowShapeCase& to, float t)
{
    return WindowShapeCase{"drag", from.width + (to.width - from.width) * t, from.height + (to.height - from.height) * t,
                           to.policy};
}

class DemoJumps : public DemoGameTest {
protected:
    // Whether the runner stands on its ground now.
    static bool standing() { return character() && std::abs(character()->getPositionY() - kStanding) < 1; }

    // Steps until the runner has stood on its ground for 20 frames; false
    // when its life ended or it never landed.
    static bool untilStanding()
    {
        int still = 0;
        for (int frame = 0; frame < 400 && still < 20; ++frame) {
            step(1);
            if (!character()) return false;
            still = standing() ? still + 1 : 0;
        }
        return still == 20;
    }

    // The frame's top in the field, as the camera keeps the runner under it.
    static float frameTop()
    {
        QZPGameFieldCamera* camera = field()->worldNode();
        const float offset = engine::CCDirector::sharedDirector()->getContentOffset().y;
        return camera->frameRect().getMaxY() - camera->getPositionY() - offset;
    }
};

// How the window changes its shape during the first double jump.
enum class Change {
    AtTheTop, // once, the first frame the second jump stops rising
    Paused,   // the game paused at the top, changed, resumed
    Dragged,  // a drag: a new shape every frame for a second, from 40 frames after the key
};

struct ThenJumpCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    Change change;
};

void PrintTo(const ThenJumpCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoReshapedInAJump : public DemoJumps, public ::testing::WithParamInterface<ThenJumpCase> {};

} // namespace

TEST_P(DemoReshapedInAJump, TheNextJumpMeetsTheTopAsInAGameBegunInThatWindow)
{
    const ThenJumpCase& c = GetParam();
    c.from.show();
    ASSERT_TRUE(runnerPlays());
    step(30);
    ASSERT_TRUE(standing());
    QZPGameFieldCamera* camera = field()->worldNode();
    const float placeY = camera->getPositionY();
    const int lives = field()->livesModel()->livesLeft();

    {
        HeldJump jump(true);
        float lastY = character()->getPositionY();
        bool changed = false;
        for (int k = 0; k < 160 && !changed; ++k) {
            ASSERT_NE(character(), nullptr) << "the first jump ended the life at frame " << k;
            const float y = character()->getPositionY();
            jump.toppedOut(y);
            const bool top = k > 50 && y > kStanding + 350 && y <= lastY;
            lastY = y;
            switch (c.change) {
            case Change::AtTheTop:
                if (top) {
                    c.to.show();
                    changed = true;
                }
                break;
            case Change::Paused:
                if (top) {
                    tap(kEscape);
                    ASSERT_TRUE(field()->isPaused());
                    c.to.show();
                    step(10);
                    tap(kEscape);
                    ASSERT_FALSE(field()->isPaused());
                    changed = true;
                }
                break;
            case Change::Dragged:
                if (k >= 40) {
                    between(c.from, c.to, static_cast<float>(k - 39) / 60).show();
                    changed = k == 99;
                }
                break;
            }
            step(1);
        }
        ASSERT_TRUE(changed) << "the moment never came";
        jump.release();
    }
    ASSERT_TRUE(untilStanding()) << "the runner did not land from the first jump";
    ASSERT_EQ(field()->livesModel()->livesLeft(), lives);
    ASSERT_NEAR(camera->getPositionY(), placeY, 1) << "the frame is not back where play keeps it";

    // The next double jump, as in a game begun in this window.
    const float top = frameTop();
    float highest = 0;
    float frameWent = 0;
    {
        HeldJump jump(true);
        for (int k = 0; k < 120; ++k) {
            ASSERT_NE(character(), nullptr) << "the next jump ended the life at frame " << k;
            jump.toppedOut(character()->getPositionY());
            step(1);
            ASSERT_NE(character(), nullptr) << "the next jump ended the life at frame " << k;
            highest = std::max(highest, character()->getPositionY());
            frameWent = std::max(frameWent, std::abs(camera->getPositionY() - placeY));
        }
    }
    ASSERT_GT(highest, top) << "the next jump did not reach the frame's top: the row tests nothing";
    EXPECT_LE(frameWent, 0.5f) << "the frame followed the next jump up";
    EXPECT_LE(highest, top + kOneFrameRise) << "the frame's top did not hold the next jump";
    ASSERT_TRUE(untilStanding()) << "the runner did not land from the next jump";
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives);
}

namespace {

constexpr engine::ResolutionPolicy kHeight = engine::kResolutionFixedHeight;
constexpr engine::ResolutionPolicy kNoBorder = engine::kResolutionNoBorder;

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Changes, DemoReshapedInAJump,
    ::testing::Values(ThenJumpCase{"tall_to_21x9_at_the_top", kDemoTall, kDemo21x9, Change::AtTheTop},
                      ThenJumpCase{"4x3_to_21x9_at_the_top", kDemo4x3, kDemo21x9, Change::AtTheTop},
                      ThenJumpCase{"16x9_to_21x9_at_the_top", kDemo16x9, kDemo21x9, Change::AtTheTop},
                      ThenJumpCase{"paused_tall_to_21x9", kDemoTall, kDemo21x9, Change::Paused},
                      ThenJumpCase{"dragged_tall_to_21x9", kDemoTall, kDemo21x9, Change::Dragged},
                      ThenJumpCase{"fixed_height_tall_to_21x9_at_the_top", {"tall", 600, 900, kHeight},
                                   {"21x9", 840, 360, kHeight}, Change::AtTheTop},
                      ThenJumpCase{"no_border_tall_to_21x9_at_the_top", {"tall", 600, 900, kNoBorder},
                                   {"21x9", 840, 360, kNoBorder}, Change::AtTheTop}),
    [](const ::testing::TestParamInfo<ThenJumpCase>& info) { return std::string(info.param.name); });

namespace {

struct WideCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
};

void PrintTo(const WideCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoVeryWideWindow : public DemoJumps, public ::testing::WithParamInterface<WideCase> {};

} // namespace

// The window made so wide while the runner stands that its ground lies under
// the new frame's killing bottom: the frame is placed down to the runner, and
// after each of two double jumps it follows the runner back down to it.
TEST_P(DemoVeryWideWindow, TheFrameFollowsTheRunnerBackDownToItsGroundAfterEachJump)
{
    const WideCase& c = GetParam();
    c.from.show();
    ASSERT_TRUE(runnerPlays());
    step(30);
    ASSERT_TRUE(standing());
    QZPGameFieldCamera* camera = field()->worldNode();
    const float before = camera->getPositionY();
    const int lives = field()->livesModel()->livesLeft();
    c.to.show();
    step(60);
    ASSERT_NE(character(), nullptr) << "the new shape ended the life";
    const float placed = camera->getPositionY();
    ASSERT_GT(placed - before, 1) << "the frame was not placed down to the runner: the row tests nothing";

    for (int jumpNo = 1; jumpNo <= 2; ++jumpNo) {
        {
            HeldJump jump(true);
            for (int k = 0; k < 120; ++k) {
                ASSERT_NE(character(), nullptr) << "jump " << jumpNo << " ended the life at frame " << k;
                jump.toppedOut(character()->getPositionY());
                step(1);
            }
        }
        ASSERT_TRUE(untilStanding()) << "the life ended on landing from jump " << jumpNo;
        EXPECT_NEAR(camera->getPositionY(), placed, 1) << "after jump " << jumpNo;
    }
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoVeryWideWindow,
                         ::testing::Values(WideCase{"21x9_to_4x1", kDemo21x9, {"4x1", 1200, 300, kDemoPolicy}},
                                           WideCase{"16x9_to_5x1", kDemo16x9, {"5x1", 1500, 300, kDemoPolicy}}),
                         [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });
