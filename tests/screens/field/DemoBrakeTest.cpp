// One tap of the demo's BRAKE (Left) at a table of moments: the brake slows
// the run for as long as Left is down, and from half a second after it ends
// the runner runs on over the level's open ground, never standing still
// against the corner of the next ground tile.

#include "objects/QZPObjectAsset.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/WindowShape.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLeft = 0x01000012;

struct TapCase {
    int width, height; // the window
    int after;         // frames from the start of the game to the tap
    int held;          // frames Left is down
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
    testing_support::showWindowShape(c.width, c.height, testing_support::kDemoPolicy);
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

// Taps of two, three and six frames (up to a tenth of a second) from two
// thirds of a second to over two seconds into the game, in the window shapes
// where it was seen: the brake shifts where the runner passes the seams
// between the tiles, and some of these bring it to a seam at the worst moment.
static std::vector<TapCase> taps()
{
    std::vector<TapCase> all;
    for (const auto& window : {std::make_pair(568, 320), std::make_pair(840, 360)})
        for (int after = 40; after <= 130; after += 30)
            for (int held : {2, 3, 6}) all.push_back({window.first, window.second, after, held});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoBrake, ::testing::ValuesIn(taps()),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                             const TapCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_after" +
                                    std::to_string(c.after) + "frames_held" + std::to_string(c.held);
                         });
