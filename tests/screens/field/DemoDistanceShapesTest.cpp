// The distance the demo scores is the run's, not the window's: the same run
// (no key pressed, the same seed) scores the same distance in a window of
// any shape, in its first life, in a life that starts again and in a life
// that starts again from a checkpoint.

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemoTall;
using testing_support::kDemoPolicy;

class DemoDistanceShapes : public DemoGameTest, public ::testing::WithParamInterface<WindowShapeCase> {
protected:
    // The distance scored in the first 1.5 s of the first life, and in the
    // first 1.5 s of the next life, in a window of that size.
    struct Scored {
        float firstLife = 0;
        float nextLife = 0;
        float fromCheckpoint = 0;
    };
    static Scored play(float width, float height)
    {
        testing_support::showWindowShape(width, height, testing_support::kDemoPolicy);
        Scored scored;
        if (!runnerPlays()) return scored;
        const float start = currentScoreRecord().distance.session;
        step(90);
        scored.firstLife = currentScoreRecord().distance.session - start;
        dieOnSpikes();
        const float atDeath = currentScoreRecord().distance.session;
        untilLive();
        step(90);
        scored.nextLife = currentScoreRecord().distance.session - atDeath;
        // A checkpoint where the runner is (as a flag touched there sets it).
        if (!character()) return scored;
        field()->setCheckpoint(character()->getPosition(), -1);
        const float atCheckpoint = currentScoreRecord().distance.session;
        dieOnSpikes();
        untilLive();
        step(90);
        scored.fromCheckpoint = currentScoreRecord().distance.session - atCheckpoint;
        return scored;
    }
};

} // namespace

TEST_P(DemoDistanceShapes, TheSameRunScoresTheSameDistanceAsIn16x9)
{
    const Scored shaped = play(GetParam().width, GetParam().height);
    TearDown();
    SetUp();
    const Scored wide = play(568, 320);
    ASSERT_GT(wide.firstLife, 100);
    EXPECT_NEAR(shaped.firstLife, wide.firstLife, 5) << "the first life's start";
    EXPECT_NEAR(shaped.nextLife, wide.nextLife, 5) << "the next life's start";
    EXPECT_NEAR(shaped.fromCheckpoint, wide.fromCheckpoint, 5) << "the start of a life from a checkpoint";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoDistanceShapes,
                         ::testing::Values(WindowShapeCase{"small_16x9", 640, 360, kDemoPolicy}, WindowShapeCase{"wide_21x9", 840, 360, kDemoPolicy},
                                           WindowShapeCase{"screen_4x3", 640, 480, kDemoPolicy}, kDemoTall),
                         [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });
