// A checkpoint of the demo reached in a window of one shape and played from
// in another (the window resized in between, or the game left and the
// progress read again): the camera's place is kept in the checkpoint, and
// the runner starts again alive, in view and clear of the frame's kill edge.

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo4x3;
using testing_support::kDemo21x9;
using testing_support::kDemoTall;

struct CheckpointCase {
    const char* name;
    WindowShapeCase reached;
    WindowShapeCase restored;
};

void PrintTo(const CheckpointCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoCheckpointShapes : public DemoGameTest, public ::testing::WithParamInterface<CheckpointCase> {};

} // namespace

TEST_P(DemoCheckpointShapes, TheRunnerStartsAgainAliveAndInView)
{
    const CheckpointCase& c = GetParam();
    c.reached.show();
    ASSERT_TRUE(runnerPlays());
    step(90);
    QZPObject* runner = character();
    ASSERT_NE(runner, nullptr);
    const CCPoint reachedAt = runner->getPosition();
    field()->setCheckpoint(reachedAt, -1); // as a checkpoint flag touched there does

    const CCRect window = c.restored.show();
    dieOnSpikes();
    untilLive();
    runner = character();
    ASSERT_NE(runner, nullptr) << "no life after the checkpoint";
    EXPECT_NEAR(runner->getPositionX(), reachedAt.x, 40) << "the life did not start at the checkpoint";
    EXPECT_TRUE(window.containsPoint(shownAt(runner))) << "the runner starts again out of view, at "
                                                       << shownAt(runner).x;
    int without = 0;
    for (int frame = 0; frame < 60; ++frame) {
        step(1);
        if (!field()->inputController()->hasLiveCharacter()) ++without;
    }
    EXPECT_EQ(without, 0) << "the life from the checkpoint ended in its first second";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoCheckpointShapes,
                         ::testing::Values(CheckpointCase{"same_16x9", kDemo16x9, kDemo16x9},
                                           CheckpointCase{"16x9_then_tall", kDemo16x9, kDemoTall},
                                           CheckpointCase{"tall_then_21x9", kDemoTall, kDemo21x9},
                                           CheckpointCase{"21x9_then_4x3", kDemo21x9, kDemo4x3}),
                         [](const ::testing::TestParamInfo<CheckpointCase>& info) { return std::string(info.param.name); });
