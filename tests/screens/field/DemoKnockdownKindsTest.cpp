// The demo's defeat met in other ways than the knockdown table's: the Robot
// (whose hover motor holds its run and its glide) on spikes on the ground
// and under a landing, the Runner hit while BRAKE holds its shape swapped and
// while DIVE drives it down. Each lies where it was hit, and the next life's
// character runs on at the demo's pace. In every window shape of the
// goldens, a runner knocked down at the demo's top pace is shown whole in the
// window while it is down.

#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kLeft = 0x01000012;
constexpr int kDown = 0x01000015;
// The character's centre on the ground: 38 above the ground's top.
constexpr float kRunningY = testing_support::kDemoStandingY;

enum class Way { SpikesOnTheGround, SpikesUnderALanding, SpikesWhileBraking, DivingOntoSpikes };

struct KindCase {
    const char* name;
    int character; // 0 the Runner, 1 the Robot
    Way way;
};

class DemoKnockdownKinds : public DemoGameTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // A row of `count` spikes on the ground from x on.
    static void spikesAt(float x, int count = 1)
    {
        QZModelObjectAssetUnit* spikes = placedUnit("Spikes");
        if (!spikes || !field()) return;
        for (int i = 0; i < count; ++i) {
            QZPScreenScene::Placement placement;
            placement.model = spikes;
            placement.x = x + 64 * i - spikes->positionAt(0, 0).x;
            field()->createObject(placement);
        }
    }
};

} // namespace

TEST_P(DemoKnockdownKinds, ItLiesWhereItWasHitAndTheNextLifeRunsOn)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(playFromMenu(c.character, 90));
    QZPObject* live = character();
    ASSERT_NE(live, nullptr);
    ASSERT_NEAR(live->getPositionY(), kRunningY, 2) << "not running on the ground";
    QZPInputController* hub = QZPInputController::shared();

    bool placed = false;
    switch (c.way) {
    case Way::SpikesOnTheGround:
        spikesAhead();
        placed = true;
        break;
    case Way::SpikesWhileBraking:
        spikesAt(live->getPositionX() + 120);
        ASSERT_TRUE(QZPInputController::pressBoundButtons(kLeft, QZPScreen::topScreen()));
        placed = true;
        break;
    case Way::SpikesUnderALanding:
    case Way::DivingOntoSpikes:
        hub->actionBegin(kCharacterJumpButton);
        break;
    }

    bool hit = false;
    engine::CCPoint at;
    float ahead = 0, behind = 0;
    int frame = 0;
    for (; frame < 300; ++frame) {
        if (frame == 10) hub->actionEnd(kCharacterJumpButton);
        if (frame == 16 && c.way == Way::DivingOntoSpikes) {
            ASSERT_TRUE(QZPInputController::pressBoundButtons(kDown, QZPScreen::topScreen()));
        }
        step(1);
        QZPObject* now = character(true);
        if (!now) break;
        const engine::CCPoint p = now->getPosition();
        if (!placed && frame > 12 && now->body() && now->body()->GetLinearVelocity().y < 0 && p.y - kRunningY < 60) {
            // A row of spikes where it comes down.
            spikesAt(p.x - 64, 8);
            placed = true;
        }
        if (!hit && now->state() == kObjectStateDying) {
            hit = true;
            at = p;
        }
        if (!hit) continue;
        ahead = std::max(ahead, p.x - at.x);
        behind = std::max(behind, at.x - p.x);
    }
    QZPInputController::releaseBoundButtons(kLeft);
    QZPInputController::releaseBoundButtons(kDown);
    hub->actionEnd(kCharacterJumpButton);
    ASSERT_TRUE(hit) << c.name << ": never hit";
    EXPECT_LT(frame, 300) << c.name << ": never taken away";
    if (c.way == Way::SpikesUnderALanding || c.way == Way::DivingOntoSpikes) {
        EXPECT_GT(at.y, kRunningY + 5) << c.name << ": hit on the ground";
    }
    EXPECT_LT(ahead, 4) << c.name << ": carried on " << ahead << " pixels from (" << at.x << ", " << at.y << ")";
    EXPECT_LT(behind, 4) << c.name << ": moved back " << behind << " pixels";

    // The next life: on the ground, running at the pace of the first.
    untilLive();
    step(60);
    QZPObject* next = character();
    ASSERT_NE(next, nullptr) << c.name << ": no next life";
    ASSERT_NE(next->body(), nullptr);
    EXPECT_NEAR(next->getPositionY(), kRunningY, 2) << c.name << ": the next life does not run on the ground";
    EXPECT_GT(next->body()->GetLinearVelocity().x, 15) << c.name << ": the next life does not run";
    const float x = next->getPositionX();
    step(30);
    ASSERT_NE(character(), nullptr) << c.name;
    EXPECT_GT(character()->getPositionX() - x, 150) << c.name << ": the next life does not run on";
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoKnockdownKinds,
    ::testing::Values(KindCase{"RobotOnSpikesOnTheGround", 1, Way::SpikesOnTheGround},
                      KindCase{"RobotOnSpikesUnderALanding", 1, Way::SpikesUnderALanding},
                      KindCase{"RunnerOnSpikesWhileBraking", 0, Way::SpikesWhileBraking},
                      KindCase{"RunnerDivingOntoSpikes", 0, Way::DivingOntoSpikes}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// --- shown while it is down

struct ViewCase {
    const char* name;
    float width, height;
    bool inTheAir;
};

class DemoKnockdownInView : public DemoGameTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(DemoKnockdownInView, TheKnockedDownRunnerIsShownWholeWhileItIsDown)
{
    const ViewCase& c = GetParam();
    const engine::CCRect window = testing_support::showWindowShape(c.width, c.height, testing_support::kDemoPolicy);
    ASSERT_TRUE(playFromMenu(0, 60));
    // The demo's top pace, as after half a minute of play.
    QZPGameplaySettings::instance()->setCurrentGameSpeed(7);
    step(60);
    QZPObject* live = character();
    ASSERT_NE(live, nullptr);
    ASSERT_NEAR(live->getPositionY(), kRunningY, 2) << "not running on the ground";
    QZPInputController* hub = QZPInputController::shared();
    if (c.inTheAir)
        hub->actionBegin(kCharacterJumpButton);
    else
        spikesAhead();

    const float halfWidth = 32; // the Runner's picture
    bool placed = !c.inTheAir, hit = false;
    float leftmost = 1e9f;
    int down = 0;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame == 10) hub->actionEnd(kCharacterJumpButton);
        step(1);
        QZPObject* now = character(true);
        if (!now) break;
        const engine::CCPoint p = now->getPosition();
        if (!placed && frame > 12 && now->body() && now->body()->GetLinearVelocity().y < 0 && p.y - kRunningY < 60) {
            QZModelObjectAssetUnit* spikes = placedUnit("Spikes");
            ASSERT_NE(spikes, nullptr);
            for (int i = 0; i < 8; ++i) {
                QZPScreenScene::Placement placement;
                placement.model = spikes;
                placement.x = p.x - 64 + 64 * i - spikes->positionAt(0, 0).x;
                field()->createObject(placement);
            }
            placed = true;
        }
        if (now->state() != kObjectStateDying) continue;
        hit = true;
        ++down;
        leftmost = std::min(leftmost, field()->worldNode()->convertToWorldSpace(p).x - halfWidth);
    }
    hub->actionEnd(kCharacterJumpButton);
    ASSERT_TRUE(hit) << "never hit";
    EXPECT_GT(down, 10) << "its defeat hardly showed";
    EXPECT_GE(leftmost, window.getMinX()) << c.name << ": the knocked-down runner is cut off at the left edge ("
                                          << window.getMinX() - leftmost << " pixels out)";
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoKnockdownInView,
                         ::testing::Values(ViewCase{"Wide16x9OnTheGround", 568, 320, false},
                                           ViewCase{"Wide16x9InTheAir", 568, 320, true},
                                           ViewCase{"Screen4x3OnTheGround", 640, 480, false},
                                           ViewCase{"Screen4x3InTheAir", 640, 480, true},
                                           ViewCase{"Wide21x9OnTheGround", 840, 360, false},
                                           ViewCase{"Wide21x9InTheAir", 840, 360, true},
                                           ViewCase{"TallOnTheGround", 600, 900, false},
                                           ViewCase{"TallInTheAir", 600, 900, true}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });
