// The demo's frame placed anew when the window changes its shape in the
// middle of a run: under the demo's fixed width the new shape moves the
// frame up or down but not along the run, so from the change on every frame
// scores the camera's whole way forward, the runner pushing the frame's
// right edge as it does (it runs a little faster than the scroll), and
// within a second nothing is left to place.

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo21x9;
using testing_support::kDemoTall;

struct ReshapeCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
};

void PrintTo(const ReshapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoPlacedFrame : public DemoGameTest, public ::testing::WithParamInterface<ReshapeCase> {};

} // namespace

TEST_P(DemoPlacedFrame, ThePlacementEndsAndTheRunScoresItsWayAgain)
{
    const ReshapeCase& c = GetParam();
    c.from.show();
    ASSERT_TRUE(runnerPlays());
    step(60);
    ASSERT_NE(character(), nullptr);
    ASSERT_FALSE(field()->worldNode()->isPlacing());

    c.to.show();
    const float multiplier = QZPGameplaySettings::instance()->scoreMultiplier();
    for (int frame = 0; frame < 120; ++frame) {
        const float before = currentScoreRecord().distance.session;
        step(1);
        ASSERT_NE(character(), nullptr) << "the runner died at frame " << frame;
        const float way = field()->worldNode()->lastMovement().x * multiplier;
        EXPECT_NEAR(currentScoreRecord().distance.session - before, way, 1e-2) << "frame " << frame;
        if (frame == 60) EXPECT_FALSE(field()->worldNode()->isPlacing()) << "the frame is still placed a second later";
    }
}

INSTANTIATE_TEST_SUITE_P(Reshapes, DemoPlacedFrame,
                         ::testing::Values(ReshapeCase{"tall_to_21x9_ahead", kDemoTall, kDemo21x9},
                                           ReshapeCase{"16x9_to_tall_behind", kDemo16x9, kDemoTall},
                                           ReshapeCase{"21x9_to_tall_behind", kDemo21x9, kDemoTall}),
                         [](const ::testing::TestParamInfo<ReshapeCase>& info) { return std::string(info.param.name); });
