// One tap of the demo's BRAKE (Left) at a table of moments: the brake slows
// the run for as long as Left is down, and from half a second after it ends
// the runner runs on over the level's open ground, never standing still
// against the corner of the next ground tile.

#include "objects/QZPObjectAsset.h"
#include "tests/screens/field/DemoGameTest.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLeft = 0x01000012;

struct TapCase {
    int after; // frames from the start of the game to the tap
    int held;  // frames Left is down
};

class DemoBrake : public DemoGameTest, public ::testing::WithParamInterface<TapCase> {
protected:
    static b2Body* runnerBody()
    {
        QZPObject* live = character();
        return live ? live->body() : nullptr;
    }
};

} // namespace

TEST_P(DemoBrake, TheRunnerRunsOnAfterATapOfBrake)
{
    const TapCase& c = GetParam();
    ASSERT_TRUE(playFromMenu(0, c.after));
    b2Body* body = runnerBody();
    ASSERT_NE(body, nullptr);
    const float running = body->GetLinearVelocity().x;
    ASSERT_GT(running, 15) << "not running";

    ASSERT_TRUE(QZPInputController::pressBoundButtons(kLeft, QZPScreen::topScreen()));
    step(c.held);
    ASSERT_NE(runnerBody(), nullptr);
    EXPECT_LT(runnerBody()->GetLinearVelocity().x, running - 5) << "no brake";
    QZPInputController::releaseBoundButtons(kLeft);
    step(1); // the brake ends

    // Half a second to run again, then two seconds of open ground (the
    // machines' crates come later).
    const float perFrame = running / 60;
    step(30);
    for (int frame = 30; frame < 150; ++frame) {
        body = runnerBody();
        ASSERT_NE(body, nullptr) << "defeated " << frame << " frames after the brake";
        const float x = body->GetPosition().x;
        step(1);
        body = runnerBody();
        ASSERT_NE(body, nullptr) << "defeated " << frame << " frames after the brake";
        const float advance = body->GetPosition().x - x;
        ASSERT_GT(advance, perFrame / 2) << "stands still at x " << x << " m, " << frame
                                         << " frames after the brake (speed "
                                         << body->GetLinearVelocity().x << " m/s)";
    }
}

// Taps of 0.05 s and of 0.1 s, from one to three seconds into the game.
INSTANTIATE_TEST_SUITE_P(Demo, DemoBrake,
                         ::testing::Values(TapCase{60, 6}, TapCase{65, 3}, TapCase{95, 3}, TapCase{100, 6},
                                           TapCase{125, 3}, TapCase{140, 6}, TapCase{155, 3}, TapCase{185, 3}),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                             return "after" + std::to_string(info.param.after) + "frames_held" +
                                    std::to_string(info.param.held);
                         });
