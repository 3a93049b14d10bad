// The routes around a window reshaped in the demo's jumps that lean on how a
// placed frame follows the runner: a life ended while the frame is still
// held up and started again from a checkpoint, a checkpoint stored in the
// air above the frame, a window reshaped while the runner lies defeated (once
// or twice) and while the game-over screen shows, a window reshaped before
// the field shows, a gap under the landing of a jump the window was reshaped
// in, a flash and a shake while the frame comes back down, the background
// layers while it moves, and the Robot high in the air. Each route loses the
// lives it should (a gap or a kill one, a reshape none), the life after it
// stands whole in view on the ground, and the frame lies where play keeps it.

#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using engine::CCPoint;
using engine::CCRect;

namespace {

using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo21x9;
using testing_support::kDemo4x3;
using testing_support::kDemoTall;

constexpr float kStanding = testing_support::kDemoStandingY;
// The characters' picture around their node's position.
constexpr float kHalfWidth = 32;
constexpr float kHalfHeight = 42;

enum class Route {
    KilledWhileHeld,       // reshaped at the top of a jump, killed while the frame is held up; from a checkpoint
    CheckpointInTheAir,    // a checkpoint stored 500 above where it was reached
    ReshapedWhileDown,     // killed at the top of a jump, reshaped while the runner lies defeated
    ReshapedTwiceWhileDown,
    ReshapedAtGameOver,    // reshaped three times while the game-over screen shows, then played again
    ReshapedBeforeShowing, // Play pressed, the window reshaped before the field's first frame
    GapUnderTheLanding,    // reshaped at the top of a jump, the ground under its landing gone
    FlashAndShake,         // reshaped at the top of a jump, a flash and a shake while the frame comes down
    Backgrounds,           // reshaped at the top of a jump: the background layers while the frame moves
    RobotInTheAir,         // the Robot put high in the air, then the window reshaped
};

struct RouteCase {
    const char* name;
    Route route;
    WindowShapeCase from;
    WindowShapeCase to;
    int livesLost;
};

void PrintTo(const RouteCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoReshapeRoutes : public DemoGameTest, public ::testing::WithParamInterface<RouteCase> {
protected:
    // The runner's picture as the window shows it.
    static CCRect shownBoxOf(engine::CCNode* node)
    {
        const CCPoint at = shownAt(node);
        return CCRect(at.x - kHalfWidth, at.y - kHalfHeight, 2 * kHalfWidth, 2 * kHalfHeight);
    }

    // A double jump until the first frame its second jump stops rising;
    // whether it got there alive.
    static bool toTheTop(HeldJump& jump)
    {
        float lastY = character()->getPositionY();
        for (int k = 0; k < 200; ++k) {
            if (!character()) return false;
            const float y = character()->getPositionY();
            jump.toppedOut(y);
            if (k > 50 && y > kStanding + 350 && y <= lastY) return true;
            lastY = y;
            step(1);
        }
        return false;
    }

    // The background layers' heights in the window.
    static std::vector<float> backgroundHeights()
    {
        std::vector<float> heights;
        for (engine::CCNode* node : NodeChildren::list(field()->worldNode())) {
            auto* object = dynamic_cast<QZPObject*>(node);
            if (object && object->typeFlags() == kObjectTypeBackground) heights.push_back(shownAt(object).y);
        }
        return heights;
    }
};

} // namespace

TEST_P(DemoReshapeRoutes, TheLivesLostAreTheRoutesAndTheNextLifeStandsWholeInView)
{
    const RouteCase& c = GetParam();
    CCRect window = c.from.show();
    if (c.route == Route::ReshapedBeforeShowing) {
        ASSERT_TRUE(openMenu(0));
        step(30);
        ASSERT_TRUE(QZPInputController::pressBoundButtons(32, QZPScreen::topScreen()));
        window = c.to.show();
        step(4);
        QZPInputController::releaseBoundButtons(32);
    } else {
        ASSERT_TRUE(c.route == Route::RobotInTheAir ? playFromMenu(1, 0) : runnerPlays());
    }
    untilLive();
    step(30);
    ASSERT_NE(character(), nullptr);
    const float standing = character()->getPositionY(); // the Runner's or the Robot's
    ASSERT_NEAR(standing, kStanding, 2) << "not on the ground";
    const int lives = field()->livesModel()->livesLeft();

    switch (c.route) {
    case Route::KilledWhileHeld: {
        field()->setCheckpoint(character()->getPosition(), -1);
        HeldJump jump(true);
        ASSERT_TRUE(toTheTop(jump));
        window = c.to.show();
        step(8);
        ASSERT_TRUE(field()->worldNode()->isPlacing()) << "the frame is not held up any more: the row tests nothing";
        QZPInputController::shared()->killCharacters();
        break;
    }
    case Route::CheckpointInTheAir:
        field()->setCheckpoint(character()->getPosition(), -1);
        currentCheckpointRecord()->position.y += 500;
        window = c.to.show();
        QZPInputController::shared()->killCharacters();
        break;
    case Route::ReshapedWhileDown:
    case Route::ReshapedTwiceWhileDown: {
        HeldJump jump(true);
        ASSERT_TRUE(toTheTop(jump));
        QZPInputController::shared()->killCharacters();
        step(5);
        window = c.to.show();
        step(5);
        if (c.route == Route::ReshapedTwiceWhileDown) {
            c.from.show();
            step(5);
            window = c.to.show();
        }
        break;
    }
    case Route::ReshapedAtGameOver:
        untilGameOver();
        ASSERT_TRUE(field()->isGameOver());
        window = c.to.show();
        step(20);
        c.from.show();
        step(20);
        window = c.to.show();
        step(20);
        field()->restartFromStart(); // the game-over screen's retry
        break;
    case Route::ReshapedBeforeShowing: break;
    case Route::GapUnderTheLanding: {
        HeldJump jump(true);
        ASSERT_TRUE(toTheTop(jump));
        window = c.to.show();
        ASSERT_GT(openGap(character()->getPositionX() - 200, character()->getPositionX() + 1200), 0);
        jump.release();
        QZPObject* falling = character(true);
        bool hit = false;
        for (int frame = 0; frame < 300 && falling && !hit; ++frame) {
            step(1);
            falling = character(true);
            hit = falling && falling->state() == kObjectStateDying;
        }
        ASSERT_TRUE(hit) << "the gap did not end the life";
        // Defeated at the frame's bottom, inside the window: its head shows.
        EXPECT_GE(shownBoxOf(falling).getMaxY(), window.getMinY()) << "defeated out of sight under the window";
        break;
    }
    case Route::FlashAndShake: {
        HeldJump jump(true);
        ASSERT_TRUE(toTheTop(jump));
        window = c.to.show();
        step(2);
        ASSERT_TRUE(field()->worldNode()->isPlacing()) << "the frame is not held up: the row tests nothing";
        field()->flash(1);
        field()->shake(0.5f);
        break;
    }
    case Route::Backgrounds: {
        const std::vector<float> before = backgroundHeights();
        ASSERT_FALSE(before.empty()) << "the level has no background layers";
        HeldJump jump(true);
        ASSERT_TRUE(toTheTop(jump));
        window = c.to.show();
        for (int frame = 0; frame < 30; ++frame) {
            step(1);
            ASSERT_TRUE(field()->worldNode()->isPlacing()) << "the frame came back too soon: the row tests nothing";
            const std::vector<float> now = backgroundHeights();
            ASSERT_EQ(now.size(), before.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_NEAR(now[i], before[i], 0.01f) << "layer " << i << " moved in the window at frame " << frame;
        }
        break;
    }
    case Route::RobotInTheAir: {
        QZPCharacterHandle* robot = liveHandle();
        ASSERT_NE(robot, nullptr);
        robot->setBodyPosition(CCPoint(character()->getPositionX(), standing + 600));
        step(2);
        window = c.to.show();
        step(2);
        ASSERT_TRUE(field()->worldNode()->isPlacing()) << "the frame is not held up: the row tests nothing";
        break;
    }
    }

    untilLive();
    int still = 0;
    for (int frame = 0; frame < 400 && still < 20; ++frame) {
        step(1);
        ASSERT_NE(character(), nullptr) << "the life after the route ended at frame " << frame;
        still = std::abs(character()->getPositionY() - standing) < 1 ? still + 1 : 0;
    }
    ASSERT_EQ(still, 20) << "the runner never stood on the ground";
    EXPECT_EQ(lives - field()->livesModel()->livesLeft(), c.livesLost);
    const CCRect box = shownBoxOf(character());
    EXPECT_TRUE(window.containsPoint(box.origin) && window.containsPoint(CCPoint(box.getMaxX(), box.getMaxY())))
        << "the runner stands at " << box.getMinY() << ".." << box.getMaxY() << ", out of the window "
        << window.getMinY() << ".." << window.getMaxY();
    EXPECT_NEAR(field()->worldNode()->getPositionY(), 0, 1) << "the frame is off where play keeps it";
    EXPECT_FALSE(field()->worldNode()->isPlacing());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DemoReshapeRoutes,
    ::testing::Values(
        RouteCase{"killed_while_held_from_a_checkpoint", Route::KilledWhileHeld, kDemoTall, kDemo21x9, 1},
        RouteCase{"checkpoint_in_the_air", Route::CheckpointInTheAir, kDemo16x9, kDemo21x9, 1},
        RouteCase{"reshaped_while_down", Route::ReshapedWhileDown, kDemoTall, kDemo21x9, 1},
        RouteCase{"reshaped_twice_while_down", Route::ReshapedTwiceWhileDown, kDemo21x9, kDemoTall, 1},
        RouteCase{"reshaped_at_game_over", Route::ReshapedAtGameOver, kDemoTall, kDemo21x9, 0},
        RouteCase{"tall_to_21x9_before_the_field_shows", Route::ReshapedBeforeShowing, kDemoTall, kDemo21x9, 0},
        RouteCase{"21x9_to_tall_before_the_field_shows", Route::ReshapedBeforeShowing, kDemo21x9, kDemoTall, 0},
        RouteCase{"tall_to_21x9_gap_under_the_landing", Route::GapUnderTheLanding, kDemoTall, kDemo21x9, 1},
        RouteCase{"4x3_to_21x9_gap_under_the_landing", Route::GapUnderTheLanding, kDemo4x3, kDemo21x9, 1},
        RouteCase{"flash_and_shake_while_held", Route::FlashAndShake, kDemoTall, kDemo21x9, 0},
        RouteCase{"backgrounds_while_held", Route::Backgrounds, kDemoTall, kDemo21x9, 0},
        RouteCase{"robot_in_the_air", Route::RobotInTheAir, kDemoTall, kDemo21x9, 0}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });
