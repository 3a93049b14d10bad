// The demo's window changes its shape during a double jump on the first flat
// stretch, k frames after the jump key went down: while the runner rises, at
// the top of its jump, while it falls and as it lands; between each golden
// shape and 21:9 (the lowest), both ways; also while the game is paused, and
// a second time while the first new frame is still on its way. The runner
// loses no life, and once landed it stands whole in view on the ground, which
// shows again, the frame where it lay before the jump (where the frame
// following the runner lies in that window).

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo21x9;
using testing_support::kDemo4x3;
using testing_support::kDemoTall;

constexpr float kStanding = testing_support::kDemoStandingY;
constexpr float kGroundTop = testing_support::kDemoGroundTop;
// The Runner's picture around its node's position.
constexpr float kHalfWidth = 32;
constexpr float kHalfHeight = 42;

// When in the double jump the window changes its shape. The second jump
// starts about 51 frames after the key went down; up to its top the jump is
// the same in every window, until the frame's top holds it (at 515 in 21:9).
enum class Moment {
    Rising,  // 58 frames after the key (536 up, beyond the top of a 21:9 frame)
    Top,     // the first frame the second jump stops rising
    Falling, // 115 frames after the key (745 up in a tall window, 473 in 21:9)
    Landing, // falling, less than 30 above the ground
};

struct JumpCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    Moment when;
    bool paused = false;                  // the game paused at that moment, changed, then resumed
    WindowShapeCase then{nullptr, 0, 0}; // changed again 3 frames later
};

void PrintTo(const JumpCase& c, std::ostream* out)
{
    *out << c.name;
}

bool reached(Moment when, int k, float y, float lastY)
{
    switch (when) {
    case Moment::Rising: return k == 58;
    case Moment::Top: return y > kStanding + 350 && y <= lastY;
    case Moment::Falling: return k == 115;
    case Moment::Landing: break;
    }
    return k > 120 && y < lastY && y < kStanding + 30;
}

class DemoJumpReshape : public DemoGameTest, public ::testing::WithParamInterface<JumpCase> {};

} // namespace

TEST_P(DemoJumpReshape, NoLifeIsLostAndTheRunnerLandsWholeInView)
{
    const JumpCase& c = GetParam();
    c.from.show();
    ASSERT_TRUE(runnerPlays());
    step(30); // on the first flat stretch
    ASSERT_NE(character(), nullptr);
    QZPGameFieldCamera* camera = field()->worldNode();
    const float placeY = camera->getPositionY();

    // The double jump, until the moment.
    HeldJump jump(true);
    int k = 0;
    float lastY = character()->getPositionY();
    for (; k < 240; ++k) {
        const float y = character()->getPositionY();
        jump.toppedOut(y);
        if (k > 0 && reached(c.when, k, y, lastY)) break;
        lastY = y;
        step(1);
        ASSERT_NE(character(), nullptr) << "the jump ended the life before the window changed, at frame " << k;
    }
    ASSERT_LT(k, 240) << "the moment never came";
    const float reshapedAt = character()->getPositionY();

    CCRect window;
    if (c.paused) {
        tap(kEscape);
        ASSERT_TRUE(field()->isPaused());
        window = c.to.show();
        step(30);
        tap(kEscape); // resumes
        ASSERT_FALSE(field()->isPaused());
    } else {
        window = c.to.show();
    }
    for (int frame = 0; frame < 3; ++frame) {
        step(1);
        ASSERT_NE(character(), nullptr) << "the life ended " << frame << " frames after the change";
    }
    if (c.then.name) {
        EXPECT_TRUE(camera->isPlacing()) << "the first new frame is no more on its way";
        window = c.then.show();
    }

    // Down on the ground, and standing there for a third of a second.
    int still = 0;
    int frame = 0;
    for (; frame < 300 && still < 20; ++frame) {
        if (frame == 120) jump.release();
        step(1);
        ASSERT_NE(character(), nullptr) << "the life ended " << frame << " frames after the change (at k " << k
                                        << ", " << reshapedAt << " up)";
        still = std::abs(character()->getPositionY() - kStanding) < 1 ? still + 1 : 0;
    }
    jump.release();
    ASSERT_EQ(still, 20) << "the runner never landed";

    const CCPoint at = shownAt(character());
    const std::string when = "landed after a change at k " + std::to_string(k) + ", " +
                             std::to_string(static_cast<int>(reshapedAt)) + " up";
    EXPECT_GE(at.y - kHalfHeight, window.getMinY()) << when << ": the feet under the window's bottom";
    EXPECT_LE(at.y + kHalfHeight, window.getMaxY()) << when << ": the head over the window's top";
    EXPECT_GE(at.x - kHalfWidth, window.getMinX()) << when;
    EXPECT_LE(at.x + kHalfWidth, window.getMaxX()) << when;
    const float groundShown = camera->convertToWorldSpace(CCPoint(0, kGroundTop)).y;
    EXPECT_GE(groundShown, window.getMinY()) << when << ": the ground row is out of view";
    EXPECT_NEAR(camera->getPositionY(), placeY, 1) << when << ": the frame is off where it lay before the jump";

    for (int more = 0; more < 60; ++more) {
        step(1);
        ASSERT_NE(character(), nullptr) << "the life ended " << more << " frames after landing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DemoJumpReshape,
    ::testing::Values(
        JumpCase{"tall_to_21x9_rising", kDemoTall, kDemo21x9, Moment::Rising},
        JumpCase{"tall_to_21x9_top", kDemoTall, kDemo21x9, Moment::Top},
        JumpCase{"tall_to_21x9_falling", kDemoTall, kDemo21x9, Moment::Falling},
        JumpCase{"tall_to_21x9_landing", kDemoTall, kDemo21x9, Moment::Landing},
        JumpCase{"4x3_to_21x9_rising", kDemo4x3, kDemo21x9, Moment::Rising},
        JumpCase{"4x3_to_21x9_top", kDemo4x3, kDemo21x9, Moment::Top},
        JumpCase{"4x3_to_21x9_falling", kDemo4x3, kDemo21x9, Moment::Falling},
        JumpCase{"4x3_to_21x9_landing", kDemo4x3, kDemo21x9, Moment::Landing},
        JumpCase{"16x9_to_21x9_rising", kDemo16x9, kDemo21x9, Moment::Rising},
        JumpCase{"16x9_to_21x9_top", kDemo16x9, kDemo21x9, Moment::Top},
        JumpCase{"16x9_to_21x9_falling", kDemo16x9, kDemo21x9, Moment::Falling},
        JumpCase{"16x9_to_21x9_landing", kDemo16x9, kDemo21x9, Moment::Landing},
        JumpCase{"21x9_to_tall_rising", kDemo21x9, kDemoTall, Moment::Rising},
        JumpCase{"21x9_to_tall_top", kDemo21x9, kDemoTall, Moment::Top},
        JumpCase{"21x9_to_tall_falling", kDemo21x9, kDemoTall, Moment::Falling},
        JumpCase{"21x9_to_tall_landing", kDemo21x9, kDemoTall, Moment::Landing},
        JumpCase{"21x9_to_4x3_rising", kDemo21x9, kDemo4x3, Moment::Rising},
        JumpCase{"21x9_to_4x3_top", kDemo21x9, kDemo4x3, Moment::Top},
        JumpCase{"21x9_to_4x3_falling", kDemo21x9, kDemo4x3, Moment::Falling},
        JumpCase{"21x9_to_4x3_landing", kDemo21x9, kDemo4x3, Moment::Landing},
        JumpCase{"21x9_to_16x9_rising", kDemo21x9, kDemo16x9, Moment::Rising},
        JumpCase{"21x9_to_16x9_top", kDemo21x9, kDemo16x9, Moment::Top},
        JumpCase{"21x9_to_16x9_falling", kDemo21x9, kDemo16x9, Moment::Falling},
        JumpCase{"21x9_to_16x9_landing", kDemo21x9, kDemo16x9, Moment::Landing},
        JumpCase{"paused_tall_to_21x9_top", kDemoTall, kDemo21x9, Moment::Top, true},
        JumpCase{"paused_4x3_to_21x9_falling", kDemo4x3, kDemo21x9, Moment::Falling, true},
        JumpCase{"paused_16x9_to_21x9_top", kDemo16x9, kDemo21x9, Moment::Top, true},
        JumpCase{"paused_21x9_to_tall_top", kDemo21x9, kDemoTall, Moment::Top, true},
        JumpCase{"tall_to_21x9_then_16x9_top", kDemoTall, kDemo21x9, Moment::Top, false, kDemo16x9},
        JumpCase{"tall_to_21x9_then_tall_top", kDemoTall, kDemo21x9, Moment::Top, false, kDemoTall},
        JumpCase{"4x3_to_16x9_then_21x9_falling", kDemo4x3, kDemo16x9, Moment::Falling, false, kDemo21x9},
        JumpCase{"tall_to_16x9_then_21x9_top", kDemoTall, kDemo16x9, Moment::Top, false, kDemo21x9}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });
