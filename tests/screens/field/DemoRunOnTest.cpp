// The demo's characters run on after each move that swaps their shape or
// lands them again: the Robot after a tap of BRAKE, the Runner after a HOP
// (whose feet stand on the sole too) and after a jump cut short by DIVE, at a
// table of moments in the window shapes where the brake's stop was seen.

#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLeft = 0x01000012;
constexpr int kUp = 0x01000013;
constexpr int kDown = 0x01000015;

enum class Move { Brake, Hop, JumpAndDive };

struct RunOnCase {
    int character; // 0 the Runner, 1 the Robot
    Move move;
    int width, height; // the window
    int after;         // frames from the start of the game to the move
    int held;          // frames its key is down
};

class DemoRunOn : public DemoGameTest, public ::testing::WithParamInterface<RunOnCase> {
protected:
    static b2Body* body()
    {
        QZPObject* live = character();
        return live ? live->body() : nullptr;
    }
};

} // namespace

TEST_P(DemoRunOn, TheCharacterRunsOnAfterItsMove)
{
    const RunOnCase& c = GetParam();
    testing_support::showWindowShape(c.width, c.height, testing_support::kDemoPolicy);
    ASSERT_TRUE(playFromMenu(c.character, c.after));
    ASSERT_NE(body(), nullptr);
    const float running = body()->GetLinearVelocity().x;
    ASSERT_GT(running, 15) << "not running";

    switch (c.move) {
    case Move::Brake:
    case Move::Hop:
        ASSERT_TRUE(QZPInputController::pressBoundButtons(c.move == Move::Brake ? kLeft : kUp, QZPScreen::topScreen()));
        step(c.held);
        QZPInputController::releaseBoundButtons(c.move == Move::Brake ? kLeft : kUp);
        break;
    case Move::JumpAndDive:
        QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        step(12);
        QZPInputController::shared()->actionEnd(kCharacterJumpButton);
        ASSERT_TRUE(QZPInputController::pressBoundButtons(kDown, QZPScreen::topScreen()));
        step(c.held);
        QZPInputController::releaseBoundButtons(kDown);
        break;
    }
    // Back on the ground within a second, then half a second to run again
    // and two seconds of open ground.
    const float standing = testing_support::kDemoStandingY;
    for (int frame = 0; frame < 60 && body() && body()->GetPosition().y * 20 > standing + 1; ++frame) step(1);
    const float perFrame = running / 60;
    step(30);
    for (int frame = 30; frame < 150; ++frame) {
        ASSERT_NE(body(), nullptr) << "defeated " << frame << " frames after the move";
        const float x = body()->GetPosition().x;
        step(1);
        ASSERT_NE(body(), nullptr) << "defeated " << frame << " frames after the move";
        ASSERT_GT(body()->GetPosition().x - x, perFrame / 2)
            << "stands still at x " << x << " m, " << frame << " frames after the move (speed "
            << body()->GetLinearVelocity().x << " m/s)";
    }
}

static std::vector<RunOnCase> runOnCases()
{
    std::vector<RunOnCase> all;
    for (const auto& window : {std::make_pair(568, 320), std::make_pair(840, 360)})
        for (int after = 40; after <= 130; after += 30) {
            for (int held : {2, 3, 6}) all.push_back({1, Move::Brake, window.first, window.second, after, held});
            for (int held : {2, 6}) all.push_back({0, Move::Hop, window.first, window.second, after, held});
            all.push_back({0, Move::JumpAndDive, window.first, window.second, after, 20});
        }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoRunOn, ::testing::ValuesIn(runOnCases()),
                         [](const ::testing::TestParamInfo<RunOnCase>& info) {
                             const RunOnCase& c = info.param;
                             const char* move = c.move == Move::Brake ? "Brake"
                                                : c.move == Move::Hop  ? "Hop"
                                                                       : "JumpAndDive";
                             return std::string(c.character ? "Robot" : "Runner") + move + "_" +
                                    std::to_string(c.width) + "x" + std::to_string(c.height) + "_after" +
                                    std::to_string(c.after) + "frames_held" + std::to_string(c.held);
                         });
