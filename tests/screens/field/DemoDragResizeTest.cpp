// The demo's window dragged to another shape: a new shape every frame, for
// a second or more, while the runner rises, from the top of its double
// jump, through the whole jump, there and back, and while it stands. No life
// is lost, the runner lands whole in view with the frame where play keeps
// it, and the run scores the distance the same run scores without the drag
// (following the runner ahead is the run's way, whatever the window does).

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemo21x9;
using testing_support::kDemo4x3;
using testing_support::kDemoTall;

constexpr float kStanding = testing_support::kDemoStandingY;
// The Runner's picture around its node's position.
constexpr float kHalfWidth = 32;
constexpr float kHalfHeight = 42;

// A drag: the window takes a new shape every frame, from `from` to `to`
// (and back to `from` when `back`), over `frames` frames starting `at`
// frames after the jump key went down (-1: no jump).
struct DragCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    int at;
    int frames;
    bool back = false;
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoDragResize : public DemoGameTest, public ::testing::WithParamInterface<DragCase> {
protected:
    // The window `t` of the way through the drag.
    static WindowShapeCase during(const DragCase& c, float t)
    {
        if (c.back) t = t < 0.5f ? 2 * t : 2 - 2 * t;
        return WindowShapeCase{"drag", c.from.width + (c.to.width - c.from.width) * t,
                               c.from.height + (c.to.height - c.from.height) * t, c.from.policy};
    }

    // The distance the run scores in 300 frames from the jump key (or from
    // the first frame of the drag), the window dragged or not; -1 when a
    // life ended.
    static float play(const DragCase& c, bool drag)
    {
        c.from.show();
        if (!runnerPlays()) return -1;
        step(30);
        const float start = currentScoreRecord().distance.session;
        std::optional<HeldJump> jump;
        if (c.at >= 0) jump.emplace(true);
        for (int k = 0; k < 300; ++k) {
            if (!character()) return -1;
            if (jump) jump->toppedOut(character()->getPositionY());
            if (jump && k == 130) jump->release();
            const int into = k - std::max(c.at, 0);
            if (drag && into >= 1 && into <= c.frames)
                during(c, static_cast<float>(into) / static_cast<float>(c.frames)).show();
            step(1);
        }
        return character() ? currentScoreRecord().distance.session - start : -1;
    }
};

} // namespace

TEST_P(DemoDragResize, NoLifeIsLostTheRunnerLandsInViewAndTheRunScoresAsWithoutIt)
{
    const DragCase& c = GetParam();
    const float still = play(c, false);
    ASSERT_GT(still, 100) << "the run without the drag lost its life";
    TearDown();
    SetUp();

    const float dragged = play(c, true);
    ASSERT_GE(dragged, 0) << "the drag ended the life";
    int standing = 0;
    for (int frame = 0; frame < 200 && standing < 20 && character(); ++frame) {
        step(1);
        standing = character() && std::abs(character()->getPositionY() - kStanding) < 1 ? standing + 1 : 0;
    }
    ASSERT_EQ(standing, 20) << "the runner did not land";
    EXPECT_EQ(field()->livesModel()->livesLeft(), field()->livesModel()->lives()) << "a life was lost";
    const CCRect window = during(c, 1).show();
    const CCPoint at = shownAt(character());
    EXPECT_TRUE(window.containsPoint(at - CCPoint(kHalfWidth, kHalfHeight)) &&
                window.containsPoint(at + CCPoint(kHalfWidth, kHalfHeight)))
        << "the runner stands at " << at.y << ", out of the window " << window.getMinY() << ".." << window.getMaxY();
    EXPECT_NEAR(field()->worldNode()->getPositionY(), 0, 1) << "the frame is off where play keeps it";
    EXPECT_NEAR(dragged, still, 5) << "the drag changed the distance scored";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DemoDragResize,
    ::testing::Values(DragCase{"tall_to_21x9_rising", kDemoTall, kDemo21x9, 40, 60},
                      DragCase{"tall_to_21x9_from_the_top", kDemoTall, kDemo21x9, 100, 60},
                      DragCase{"4x3_to_21x9_through_the_jump", kDemo4x3, kDemo21x9, 20, 150},
                      DragCase{"tall_to_21x9_and_back_in_the_jump", kDemoTall, kDemo21x9, 40, 120, true},
                      DragCase{"21x9_to_tall_and_back_in_the_jump", kDemo21x9, kDemoTall, 40, 120, true},
                      DragCase{"tall_to_21x9_standing", kDemoTall, kDemo21x9, -1, 90}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });
