// The demo played while its window changes its shape: the player resizes
// the window in the middle of a run, while the game is paused, or while the
// runner lies knocked down; no life is lost by it, and a life that starts
// after it starts alive and in view.

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemoPolicy;
using testing_support::kDemo16x9;
using testing_support::kDemo4x3;
using testing_support::kDemo21x9;
using testing_support::kDemoTall;

enum class When { Running, Paused, KnockedDown };

struct ReshapeCase {
    const char* name;
    WindowShapeCase from;
    WindowShapeCase to;
    When when;
};

void PrintTo(const ReshapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoShapes : public DemoGameTest {
protected:
    // Frames, up to `frames`, in which the field had no live runner.
    static int framesWithoutRunner(int frames)
    {
        int without = 0;
        for (int frame = 0; frame < frames; ++frame) {
            step(1);
            if (!field() || !field()->inputController()->hasLiveCharacter()) ++without;
        }
        return without;
    }
};

class DemoReshape : public DemoShapes, public ::testing::WithParamInterface<ReshapeCase> {};

} // namespace

TEST_P(DemoReshape, NoLifeIsLostByReshapingTheWindow)
{
    const ReshapeCase& c = GetParam();
    c.from.show();
    ASSERT_TRUE(runnerPlays());
    step(60); // a second into the first section, before its first hazard

    switch (c.when) {
    case When::Running: {
        const CCRect window = c.to.show();
        EXPECT_EQ(framesWithoutRunner(60), 0) << "the runner died in the second after the window changed its shape";
        if (QZPObject* runner = character()) {
            EXPECT_TRUE(window.containsPoint(shownAt(runner))) << "the runner is out of view";
        }
        break;
    }
    case When::Paused: {
        tap(kEscape);
        ASSERT_TRUE(field()->isPaused());
        c.to.show();
        step(30);
        tap(kEscape); // resumes
        ASSERT_FALSE(field()->isPaused());
        EXPECT_EQ(framesWithoutRunner(60), 0) << "the runner died in the second after the game went on";
        break;
    }
    case When::KnockedDown: {
        dieOnSpikes();
        ASSERT_FALSE(field()->inputController()->hasLiveCharacter());
        const CCRect window = c.to.show();
        untilLive();
        QZPObject* runner = character();
        ASSERT_NE(runner, nullptr) << "no next life";
        EXPECT_TRUE(window.containsPoint(shownAt(runner))) << "the next life starts out of view, at "
                                                           << shownAt(runner).x;
        EXPECT_EQ(framesWithoutRunner(60), 0) << "the next life ended in its first second";
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Reshapes, DemoReshape,
                         ::testing::Values(ReshapeCase{"running_16x9_to_tall", kDemo16x9, kDemoTall, When::Running},
                                           ReshapeCase{"running_21x9_to_4x3", kDemo21x9, kDemo4x3, When::Running},
                                           ReshapeCase{"running_tall_to_21x9", kDemoTall, kDemo21x9, When::Running},
                                           ReshapeCase{"paused_16x9_to_tall", kDemo16x9, kDemoTall, When::Paused},
                                           ReshapeCase{"knocked_down_16x9_to_tall", kDemo16x9, kDemoTall, When::KnockedDown},
                                           ReshapeCase{"knocked_down_tall_to_21x9", kDemoTall, kDemo21x9, When::KnockedDown}),
                         [](const ::testing::TestParamInfo<ReshapeCase>& info) { return std::string(info.param.name); });

namespace {

class DemoNarrowWindow : public DemoShapes, public ::testing::WithParamInterface<WindowShapeCase> {};

} // namespace

// Windows narrower than the tall one of the goldens (a window dragged
// narrow): the first life starts alive and in view, and lasts its first second.
TEST_P(DemoNarrowWindow, TheFirstLifeStartsAliveAndInView)
{
    const CCRect window = GetParam().show();
    ASSERT_TRUE(runnerPlays());
    QZPObject* runner = character();
    EXPECT_TRUE(window.containsPoint(shownAt(runner))) << "the life starts out of view, at " << shownAt(runner).x;
    EXPECT_EQ(framesWithoutRunner(60), 0) << "the first life ended in its first second (frame from "
                                          << field()->worldNode()->frameRect().getMinX() << ")";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoNarrowWindow,
                         ::testing::Values(WindowShapeCase{"tall_2x3", 600, 900, kDemoPolicy}, WindowShapeCase{"narrow_1x2", 450, 900, kDemoPolicy},
                                           WindowShapeCase{"narrow_1x3", 400, 1200, kDemoPolicy}),
                         [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });
