// The bundled demo's "Night" section in a real game field: the demo is loaded,
// every section but the start and "Night" is left out, and the runner runs
// from the menu's Play into it. Each effect and trigger kind is built there
// and does its job while the field steps: the wisp circles on its path with
// its light, the crawler turns at its markers, the moon (under the HUD, for
// a double jump) opens the secret screen, the portal sends the runner across the gap and the gate lets it
// through once; and the play-through's autopilot gets through it on one life.

#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetGatekeeper.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/QZPObjectAssetLogic.h"
#include "objects/QZPObjectAssetMirror.h"
#include "objects/QZPObjectAssetParticles.h"
#include "objects/QZPObjectAssetPath.h"
#include "objects/QZPObjectAssetScreenJump.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "objects/QZPObjectAssetTrail.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/NodeChildren.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/field/QZPScreenScene.h"
#include "tests/screens/field/DemoAutopilot.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"
#include "tests/support/WindowShape.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

using engine::RefPtr;
using testing_support::WindowShapeCase;
using testing_support::kDemo16x9;
using testing_support::kDemo4x3;
using testing_support::kDemo21x9;
using testing_support::kDemoTall;

namespace {

constexpr int kEscape = 0x01000000;
constexpr int kSpace = 32;
constexpr float kGroundTop = testing_support::kDemoGroundTop;

class DemoNight : public DemoGameTest {
protected:
    // The demo's menu, with only the start and "Night" sections left in the
    // level and "Night" straight after the start.
    bool openMenu()
    {
        if (!DemoGameTest::openMenu()) return false;
        night = keepOnlySection("Night");
        return night != nullptr;
    }

    static void press(int key)
    {
        QZPScreen* top = QZPScreen::topScreen();
        if (QZPInputController::pressBoundButtons(key, top)) QZPInputController::releaseBoundButtons(key);
    }

    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) engine::CCDirector::sharedDirector()->stepFrame(1.0f / 60);
    }

    // Every object of the "Night" section in the world, children included.
    std::vector<QZPObjectAsset*> nightObjects() const
    {
        std::vector<QZPObjectAsset*> found;
        QZPScreenScene* f = field();
        if (!f) return found;
        std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
            for (engine::CCNode* child : NodeChildren::list(node)) {
                auto* object = dynamic_cast<QZPObjectAsset*>(child);
                if (object && object->sectionId() == static_cast<int>(night->id()) &&
                    object->state() < kObjectStateRemoved)
                    found.push_back(object);
                walk(child);
            }
        };
        walk(f->worldNode());
        return found;
    }

    QZPObjectAsset* named(const std::string& name) const
    {
        for (QZPObjectAsset* object : nightObjects())
            if (object->model() && object->model()->name() == name) return object;
        return nullptr;
    }

    // The section's origin in the world, once it was placed.
    float origin() const { return night->placedDistance(); }

    // Plays from the menu until the runner is `into` pixels into the section.
    bool runInto(float into)
    {
        if (!openMenu()) return false;
        step();
        press(kSpace);
        for (int frame = 0; frame < 4000; ++frame) {
            step();
            QZPCharacterHandle* c = liveHandle();
            if (c && night->placedDistance() > 0 && c->nodePosition().x > origin() + into && !nightObjects().empty())
                return true;
        }
        return false;
    }

    // Puts the runner at (x, y) in the world, without gravity and
    // without vertical speed, so that it flies on at the game's pace.
    static void place(float x, float y)
    {
        QZPCharacterHandle* c = liveHandle();
        auto* object = c ? dynamic_cast<QZPObjectAsset*>(c->characterObject()) : nullptr;
        if (!object || !object->body()) return;
        object->body()->SetGravityScale(0);
        object->body()->SetLinearVelocity(b2Vec2(object->body()->GetLinearVelocity().x, 0));
        c->setBodyPosition(engine::CCPoint(x, y));
    }

    QZModelLevelSection* night = nullptr;
};

template <class T> int countOf(const std::vector<QZPObjectAsset*>& objects)
{
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](QZPObjectAsset* o) {
        return dynamic_cast<T*>(o) != nullptr;
    }));
}

} // namespace

TEST_F(DemoNight, EveryEffectAndTriggerKindIsBuiltAndRuns)
{
    ASSERT_TRUE(runInto(40));
    const std::vector<QZPObjectAsset*> objects = nightObjects();
    EXPECT_EQ(countOf<QZPObjectAssetFlag>(objects), 1);
    EXPECT_EQ(countOf<QZPObjectAssetMirror>(objects), 1);
    EXPECT_EQ(countOf<QZPObjectAssetPath>(objects), 1);
    EXPECT_EQ(countOf<QZPObjectAssetLight>(objects), 1);
    EXPECT_EQ(countOf<QZPObjectAssetTrail>(objects), 1);
    EXPECT_EQ(countOf<QZPObjectAssetParticles>(objects), 2);
    EXPECT_EQ(countOf<QZPObjectAssetLogic>(objects), 2);
    EXPECT_EQ(countOf<QZPObjectAssetScreenJump>(objects), 1);
    EXPECT_EQ(countOf<QZPObjectAssetTeleport>(objects), 2);
    EXPECT_EQ(countOf<QZPObjectAssetGatekeeper>(objects), 1);
    EXPECT_GE(field()->mirrorCount(), 1u);

    // The wisp circles on its path and carries the light; the trail streams
    // up from the brazier; the crawler turns round at a marker. The runner
    // flies over it all at the game's pace, up to the portal.
    RefPtr<QZPObjectAsset> wisp(named("Wisp"));
    RefPtr<QZPObjectAssetLight> light(dynamic_cast<QZPObjectAssetLight*>(named("Wisp Light")));
    RefPtr<QZPObjectAssetTrail> flame(dynamic_cast<QZPObjectAssetTrail*>(named("Flame")));
    RefPtr<QZPObjectAsset> crawler;
    for (QZPObjectAsset* o : objects)
        if (o->model() && o->model()->name() == "Crawler") crawler.reset(o);
    ASSERT_TRUE(wisp && light && flame && crawler);
    EXPECT_EQ(light->getParent(), wisp.get());
    float lowest = 1e9f, highest = -1e9f;
    int litFrames = 0, frames = 0;
    bool turned = false;
    // The section's place as the runner flies over it: the level streams on
    // ahead and places the next "Night" before the runner is through this one.
    const float entered = origin();
    while (frames < 600) {
        QZPCharacterHandle* c = liveHandle();
        ASSERT_NE(c, nullptr) << "the runner died at frame " << frames;
        if (c->nodePosition().x > entered + 1380) break;
        place(c->nodePosition().x, 380);
        step();
        ++frames;
        lowest = std::min(lowest, wisp->getPositionY());
        highest = std::max(highest, wisp->getPositionY());
        if (light->fanCount() > 5) ++litFrames; // more than the plain square: shadows cut in
        if (crawler->velocity().x > 0) turned = true;
    }
    EXPECT_GT(highest - lowest, 60.0f);
    EXPECT_GT(litFrames, frames / 2);
    EXPECT_GT(flame->history().count, 10);
    EXPECT_TRUE(turned) << "the crawler never turned at its marker";
}

TEST_F(DemoNight, TheMoonOpensTheSecretScreenUntilResumed)
{
    ASSERT_TRUE(runInto(40));
    RefPtr<QZPObjectAsset> secret(named("Secret"));
    ASSERT_TRUE(secret);
    for (int frame = 0; frame < 10 && QZPScreenNavigator::shared()->currentUiKey() != "QZPScreenSecret"; ++frame) {
        place(secret->getPositionX(), secret->getPositionY());
        step();
    }
    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "QZPScreenSecret");
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->isPaused());
    step(20);
    press(kEscape);
    step(20);
    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "QZPScreenHud");
    EXPECT_FALSE(field()->isPaused());
}

// The window shapes the moon is played in: under the demo's fixed width each
// shows another height, and the HUD's rows keep their place under its top.
const WindowShapeCase kMoonShapes[] = {kDemo16x9, kDemo4x3, kDemoTall};

// In a 21:9 window (design y 76.6 to 563.4) the HUD's rows reach down to
// 435.4, under a single jump's top: no moon that only a double jump reaches
// sits under them there.
const WindowShapeCase kMoonShapesBehindTheHud[] = {kDemo21x9};

namespace {

// The "Night" section played in a window of a shape.
class MoonInAWindow : public DemoNight, public ::testing::WithParamInterface<WindowShapeCase> {
protected:
    void SetUp() override
    {
        DemoNight::SetUp();
        GetParam().show();
    }
};

} // namespace

// The moon sits under the HUD's rows (the distance, then the coins), as the
// window shows them.
TEST_P(MoonInAWindow, SitsUnderTheHud)
{
    ASSERT_TRUE(runInto(40));
    RefPtr<QZPObjectAsset> moon(named("Moon"));
    ASSERT_TRUE(moon);
    float hudBottom = 1e9f;
    for (QZModel* child : QZModelScreen::findOrCreate("QZPScreenHud")->screenChildren()) {
        auto* object = dynamic_cast<QZModelObject*>(child);
        if (!object || (object->className() != "QZModelObjectLabel" && object->className() != "QZModelObjectImage") ||
            object->positionAt(0, 0).y <= 320)
            continue;
        auto* label = dynamic_cast<QZModelObjectLabel*>(object);
        auto* image = dynamic_cast<QZModelObjectImage*>(object);
        if (!label && !image) continue;
        // Where the window shows it: a row kept under the window's top moves with it.
        const bool sticks = label ? label->stickToEdge() : image->stickToEdge();
        const float y = sticks ? object->edgeStickPosition(0, 0).y : object->positionAt(0, 0).y;
        hudBottom = std::min(hudBottom, y - object->contentSize().height / 2);
    }
    ASSERT_LT(hudBottom, 1e9f) << "no HUD rows";
    const float moonTop = field()->worldNode()->convertToWorldSpace(engine::CCPoint(0, moon->objectRect().getMaxY())).y;
    EXPECT_LT(moonTop, hudBottom) << "the moon on the HUD's rows";
}

INSTANTIATE_TEST_SUITE_P(Demo, MoonInAWindow, ::testing::ValuesIn(kMoonShapes),
                         [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DISABLED_Demo, MoonInAWindow, ::testing::ValuesIn(kMoonShapesBehindTheHud),
                         [](const ::testing::TestParamInfo<WindowShapeCase>& info) { return std::string(info.param.name); });

// A jump taken on the ground before the moon, Space held, and for a double
// jump pressed again at the top of the first, until the runner is past the
// moon: only the double jump reaches it and opens the secret screen, in a
// window of every shape (the camera's frame, whose top holds a double jump,
// is a share of what the window shows).
namespace {

struct MoonJump {
    const char* name;
    bool twice;
};

class JumpsUnderTheMoon : public DemoNight, public ::testing::WithParamInterface<std::tuple<WindowShapeCase, MoonJump>> {
protected:
    void SetUp() override
    {
        DemoNight::SetUp();
        std::get<0>(GetParam()).show();
    }
};

} // namespace

TEST_P(JumpsUnderTheMoon, OpenTheSecretOnlyWithADoubleJump)
{
    const bool twice = std::get<1>(GetParam()).twice;
    ASSERT_TRUE(runInto(40));
    RefPtr<QZPObjectAsset> secret(named("Secret"));
    ASSERT_TRUE(secret);
    const float moonX = secret->getPositionX();
    // Standing on the ground (the feet are 38 below the centre).
    // A held jump rises for about 460 pixels of the run.
    liveHandle()->setBodyPosition(engine::CCPoint(moonX - 460, kGroundTop + 38));
    step(2);
    HeldJump jump(twice);
    for (int frame = 0; frame < 120 && liveHandle() && liveHandle()->nodePosition().x < moonX + 100 &&
                        QZPScreenNavigator::shared()->currentUiKey() != "QZPScreenSecret";
         ++frame) {
        jump.toppedOut(liveHandle()->nodePosition().y);
        step();
    }
    jump.release();
    EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey() == "QZPScreenSecret", twice);
}

const WindowShapeCase kJumpShapes[] = {kDemo16x9, kDemo4x3, kDemoTall, kDemo21x9};

INSTANTIATE_TEST_SUITE_P(Demo, JumpsUnderTheMoon,
                         ::testing::Combine(::testing::ValuesIn(kJumpShapes),
                                            ::testing::Values(MoonJump{"Single", false}, MoonJump{"Double", true})),
                         [](const ::testing::TestParamInfo<std::tuple<WindowShapeCase, MoonJump>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(DemoNight, ThePortalSendsTheRunnerAcrossTheGapAndTheGateLetsItThrough)
{
    ASSERT_TRUE(runInto(40));
    const int lives = field()->livesModel()->livesLeft();
    ASSERT_NE(liveHandle(), nullptr);
    const float o = origin(); // the next section moves origin() on
    RefPtr<QZPObjectAsset> entrance(named("Portal"));
    RefPtr<QZPObjectAssetGatekeeper> gate(dynamic_cast<QZPObjectAssetGatekeeper*>(named("One Way")));
    ASSERT_TRUE(entrance && gate);
    liveHandle()->setBodyPosition(engine::CCPoint(o + 1380, kGroundTop + 42));
    float x = 0;
    for (int frame = 0; frame < 240 && x < o + 2300; ++frame) {
        step();
        QZPCharacterHandle* c = liveHandle();
        ASSERT_NE(c, nullptr) << "no live runner at frame " << frame;
        x = c->nodePosition().x;
        ASSERT_GT(c->nodePosition().y, 0.0f) << "the runner fell into the gap";
    }
    EXPECT_GT(x, o + 2300) << "the runner did not get past the gate";
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives);
    EXPECT_EQ(gate->passedCount(), 1);
    // The entrance is used up.
    EXPECT_TRUE(entrance->state() == kObjectStateRemoved || !entrance->getParent());
}

// Three ways into the portal beam, each held in a key bound to a HUD button
// (Left brakes, Up hops): running on, braking into the beam (the brake goes
// over to the copy and ends inside the gate) and hopping at the exit inside
// the gate. A move that ends gives the runner its own shape back; the gate
// must not count that as a second pass and remove the runner, unseen and
// without a death.
struct PortalApproach {
    const char* name;
    int key;       // 0: none
    int pressedAt; // frames after the runner is put before the beam
    int heldFor;
};

void PrintTo(const PortalApproach& approach, std::ostream* os) { *os << approach.name; }

class PortalApproaches : public DemoNight, public ::testing::WithParamInterface<PortalApproach> {};

TEST_P(PortalApproaches, EachComesOutOfTheExitAndThroughTheGate)
{
    const PortalApproach& approach = GetParam();
    ASSERT_TRUE(runInto(40));
    const int lives = field()->livesModel()->livesLeft();
    const float o = origin();
    RefPtr<QZPObjectAssetGatekeeper> gate(dynamic_cast<QZPObjectAssetGatekeeper*>(named("One Way")));
    ASSERT_TRUE(gate);
    liveHandle()->setBodyPosition(engine::CCPoint(o + 1380, kGroundTop + 42));
    float x = 0;
    for (int frame = 0; frame < 240 && x < o + 2400; ++frame) {
        QZPScreen* top = QZPScreen::topScreen();
        if (approach.key && frame == approach.pressedAt) {
            ASSERT_TRUE(QZPInputController::pressBoundButtons(approach.key, top));
        }
        if (approach.key && frame == approach.pressedAt + approach.heldFor)
            QZPInputController::releaseBoundButtons(approach.key);
        step();
        QZPCharacterHandle* c = liveHandle();
        ASSERT_NE(c, nullptr) << "the runner vanished at " << x - o << " into the section, frame " << frame
                              << ", gate count " << gate->passedCount();
        x = c->nodePosition().x;
    }
    EXPECT_GT(x, o + 2400) << "the runner did not get past the gate";
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives);
    EXPECT_EQ(gate->passedCount(), 1);
}

constexpr int kLeft = 0x01000012;
constexpr int kUp = 0x01000013;

INSTANTIATE_TEST_SUITE_P(Demo, PortalApproaches,
                         ::testing::Values(PortalApproach{"Running", 0, 0, 0},
                                           PortalApproach{"BrakingIntoTheBeam", kLeft, 0, 40},
                                           PortalApproach{"HoppingAtTheExit", kUp, 16, 20}),
                         [](const ::testing::TestParamInfo<PortalApproach>& info) { return std::string(info.param.name); });

// The play-through's autopilot runs from the menu through the whole section
// on its first life: over the pond, past the crawler, into the portal beam,
// out across the gap and through the gate.
TEST_F(DemoNight, TheAutopilotPlaysThroughTheSection)
{
    ASSERT_TRUE(openMenu());
    step();
    press(kSpace);
    DemoAutopilot pilot([](int key, bool down) {
        if (key != kSpace) return;
        if (down)
            QZPInputController::shared()->actionBegin(kCharacterJumpButton);
        else
            QZPInputController::shared()->actionEnd(kCharacterJumpButton);
    });
    for (int frame = 0; frame < 120 && !liveHandle(); ++frame) step();
    float o = -1;
    RefPtr<QZPObjectAsset> entrance;
    RefPtr<QZPObjectAssetGatekeeper> gate;
    float x = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        QZPCharacterHandle* c = liveHandle();
        ASSERT_NE(c, nullptr) << "the runner died at frame " << frame << ", " << x - o << " into the section";
        x = c->nodePosition().x;
        if (o < 0 && night->placedDistance() > 0 && !nightObjects().empty()) o = origin();
        // Taken once the section's last models are made, before the runner meets them.
        if (o > 0 && !entrance && x < o + 1000) entrance.reset(named("Portal"));
        if (o > 0 && !gate && x < o + 1000) gate.reset(dynamic_cast<QZPObjectAssetGatekeeper*>(named("One Way")));
        if (o > 0 && x > o + 2304 + 100) break;
        pilot.update(dynamic_cast<QZPObject*>(c->characterObject()));
        step();
    }
    ASSERT_GT(o, 0);
    EXPECT_GT(x, o + 2304 + 100) << "the runner never got through the section";
    EXPECT_EQ(field()->livesModel()->livesLeft(), field()->livesModel()->lives());
    ASSERT_TRUE(entrance && gate);
    EXPECT_TRUE(entrance->state() == kObjectStateRemoved || !entrance->getParent()) << "the portal was not taken";
    EXPECT_EQ(gate->passedCount(), 1);
}

