// The demo's characters and their behaviour components at run time: the game
// is started from the main menu with each character, and the HUD's keys
// drive the dive (a move component), the hop (an iso-jump component), the
// brake (a move component on Left) and the Robot's hover jets (a motor
// component), read back from the live body; Right pushes the run on and the
// camera keeps jumps inside the window.

#include "model/catalogue/QZModelAsset.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelPolygon.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/QZComponentIsoJump.h"
#include "objects/components/QZComponentMotor.h"
#include "objects/components/QZComponentMove.h"
#include "objects/gameplay/QZPInputAction.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/support/DemoGeometry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kSpace = 32;
constexpr int kUp = 0x01000013;
constexpr int kDown = 0x01000015;
constexpr int kLeft = 0x01000012;
constexpr int kRight = 0x01000014;
constexpr int kRunner = 0;
constexpr int kRobot = 1;
constexpr float kFrame = 1.0f / 60;
// The characters' position standing on the demo's ground.
constexpr float kStanding = testing_support::kDemoStandingY;

class DemoComponents : public DemoGameTest {
protected:
    // Opens the menu with that character selected and starts a game with
    // Space; true when the character has come down on the ground.
    static bool startGame(int characterIndex)
    {
        if (!openMenu(characterIndex)) return false;
        step(30);
        press(kSpace, 4);
        step(60);
        return body() && std::fabs(body()->GetLinearVelocity().y) < 7;
    }

    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) engine::CCDirector::sharedDirector()->stepFrame(kFrame);
    }

    // A key as the desktop sends it: a key bound to an on-screen button
    // presses that button, else Space, Left and Right are the game's jump and
    // move keys.
    static void key(int code, bool down)
    {
        QZPScreen* top = QZPScreen::topScreen();
        if (down ? QZPInputController::pressBoundButtons(code, top) : QZPInputController::releaseBoundButtons(code))
            return;
        const int action = code == kSpace  ? kCharacterJumpButton
                           : code == kLeft ? kCharacterMoveLeftButton
                           : code == kRight ? kCharacterMoveRightButton
                                            : 0;
        ASSERT_NE(action, 0) << "nothing took the key";
        if (down)
            QZPInputController::shared()->actionBegin(action);
        else
            QZPInputController::shared()->actionEnd(action);
    }
    // Down for `frames` frames, then up.
    static void press(int code, int frames)
    {
        key(code, true);
        step(frames);
        key(code, false);
    }

    static QZPObjectAsset* live() { return dynamic_cast<QZPObjectAsset*>(character()); }

    // The character's x in the window (design units), and the top of its
    // body there.
    static float windowX() { return character()->getParent()->convertToWorldSpace(character()->getPosition()).x; }
    static float windowTop()
    {
        const b2AABB box = fixtureBox(live()->mainFixture());
        const engine::CCPoint top(character()->getPositionX(), box.upperBound.y * 20);
        return character()->getParent()->convertToWorldSpace(top).y;
    }
    static b2Body* body() { return live() ? live()->body() : nullptr; }

    template <class T> static T* component()
    {
        if (!live()) return nullptr;
        for (QZComponent* c : live()->components())
            if (auto* found = dynamic_cast<T*>(c)) return found;
        return nullptr;
    }

    static b2AABB fixtureBox(b2Fixture* fixture)
    {
        b2AABB box;
        fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
        return box;
    }

    // The lowest point, in metres, of the obstacle's shape where the level
    // places it.
    static float lowestPlaced(const std::string& assetName)
    {
        float lowest = std::numeric_limits<float>::max();
        for (QZModel* m : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectAssetUnit")) {
            auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(m);
            auto* asset = unit ? dynamic_cast<QZModelAsset*>(unit->asset()) : nullptr;
            if (!asset || asset->name() != assetName) continue;
            const QZFixtureDefinition def = asset->collisionShape()->createFixtureDef(1, 1);
            if (!def.hasShape()) continue;
            const engine::CCPoint at = unit->positionAt(0, 0);
            b2AABB box;
            def.shape()->ComputeAABB(&box, b2Transform(b2Vec2(at.x * 0.05f, at.y * 0.05f), b2Rot(0)), 0);
            lowest = std::min(lowest, box.lowerBound.y);
        }
        return lowest;
    }

};

struct CharacterCase {
    int index;
    const char* name;
    float glide; // the motor's fall speed, 0 for none
};

class EachCharacter : public DemoComponents, public ::testing::WithParamInterface<CharacterCase> {};

} // namespace

TEST_P(EachCharacter, GetsHealthDiveHopAndItsMotor)
{
    const CharacterCase& c = GetParam();
    ASSERT_TRUE(startGame(c.index));
    QZPObjectAsset* playing = live();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->assetModel()->asset()->name(), c.name);
    EXPECT_NE(playing->healthComponent(), nullptr);
    EXPECT_NE(component<QZComponentMove>(), nullptr);
    EXPECT_NE(component<QZComponentIsoJump>(), nullptr);
    // The motor holds the run (and the Robot's glide).
    QZComponentMotor* motor = component<QZComponentMotor>();
    ASSERT_NE(motor, nullptr);
    EXPECT_GT(motor->linearVelocity().x, 0);
    EXPECT_EQ(motor->linearVelocity().y, c.glide);
}

INSTANTIATE_TEST_SUITE_P(Demo, EachCharacter,
                         ::testing::Values(CharacterCase{kRunner, "Runner", 0}, CharacterCase{kRobot, "Robot", -6}),
                         [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

TEST_F(DemoComponents, DownDivesWhileHeldAndCutsTheJumpShort)
{
    ASSERT_TRUE(startGame(kRunner));
    QZComponentMove* dive = component<QZComponentMove>();
    ASSERT_NE(dive, nullptr);
    press(kSpace, 14);
    step(10);
    const float high = character()->getPositionY();
    ASSERT_GT(body()->GetLinearVelocity().y, 0) << "still rising";

    key(kDown, true);
    step(2);
    EXPECT_TRUE(dive->isActive());
    EXPECT_FLOAT_EQ(body()->GetLinearVelocity().y, -30);
    EXPECT_GT(body()->GetLinearVelocity().x, 18) << "the run goes on";
    EXPECT_NE(live()->currentStateAnimation(), nullptr) << "the dive pose";
    // Held down, it lands well before a plain jump (about 80 frames after its start) would.
    int frames = 2;
    while (frames < 40 && character()->getPositionY() > kStanding + 8) {
        step(1);
        ++frames;
    }
    EXPECT_LT(frames, 40) << "from " << high;
    key(kDown, false);
    step(2);
    EXPECT_FALSE(dive->isActive());
}

TEST_F(DemoComponents, TheDiveEndsByItselfAfterItsTimeout)
{
    ASSERT_TRUE(startGame(kRunner));
    QZComponentMove* dive = component<QZComponentMove>();
    ASSERT_NE(dive, nullptr);
    key(kDown, true);
    step(2);
    EXPECT_TRUE(dive->isActive());
    step(36); // 0.6 s
    EXPECT_FALSE(dive->isActive());
    key(kDown, false);
}

TEST_F(DemoComponents, UpHopsOnTheSpotWithOnlyTheFeetTouching)
{
    ASSERT_TRUE(startGame(kRunner));
    QZComponentIsoJump* hop = component<QZComponentIsoJump>();
    ASSERT_NE(hop, nullptr);
    b2Fixture* own = live()->mainFixture();
    ASSERT_NE(own, nullptr);
    const b2AABB standing = fixtureBox(own);
    const float groundY = body()->GetPosition().y;

    press(kUp, 3);
    ASSERT_TRUE(hop->isJumping());
    EXPECT_NE(hop->groundAnimation(), nullptr);
    EXPECT_TRUE(hop->groundAnimation()->isVisible()) << "the shadow";
    float highest = 0;
    int frames = 0;
    while (hop->isJumping() && frames < 120) {
        b2Fixture* feet = live()->mainFixture();
        ASSERT_NE(feet, nullptr);
        const b2AABB box = fixtureBox(feet);
        // The feet stay on the ground, under the spikes and the crawlers.
        EXPECT_NEAR(box.lowerBound.y, standing.lowerBound.y, 0.02f);
        EXPECT_LT(box.upperBound.y, lowestPlaced("Spikes"));
        EXPECT_LT(box.upperBound.y, lowestPlaced("Crawler"));
        EXPECT_NEAR(body()->GetPosition().y, groundY, 0.05f) << "the body never leaves the ground";
        highest = std::max(highest, hop->jumpAnimation()->getPositionY());
        step(1);
        ++frames;
    }
    EXPECT_GT(highest, 50) << "the picture rose";
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 60);
    // Landed: the character's own shape is back.
    ASSERT_NE(live()->mainFixture(), nullptr);
    const b2AABB after = fixtureBox(live()->mainFixture());
    EXPECT_NEAR(after.upperBound.y - after.lowerBound.y, standing.upperBound.y - standing.lowerBound.y, 0.01f);
    EXPECT_FALSE(hop->groundAnimation()->isVisible());
}

TEST_F(DemoComponents, TheRobotsHoverJetsHoldItsFallToAGlide)
{
    ASSERT_TRUE(startGame(kRobot));
    QZComponentMotor* motor = component<QZComponentMotor>();
    ASSERT_NE(motor, nullptr);
    press(kSpace, 14);
    float fastestFall = 0;
    for (int frame = 0; frame < 90; ++frame) {
        step(1);
        fastestFall = std::min(fastestFall, body()->GetLinearVelocity().y);
    }
    EXPECT_NEAR(fastestFall, -6, 0.01f);
    EXPECT_NEAR(character()->getPositionY(), kStanding, 2) << "back on the ground";
}

// Left brakes the run below the camera's scrolling for a moment (0.75 s a
// press): the character drops back in the window, measurably but slowly,
// runs on when the brake ends, and brakes again at the next press.
TEST_P(EachCharacter, LeftBrakesWithoutDroppingOffTheScreen)
{
    ASSERT_TRUE(startGame(GetParam().index));
    step(60);
    const float running = body()->GetLinearVelocity().x;
    const float x = windowX();
    key(kLeft, true);
    step(30);
    ASSERT_NE(character(), nullptr) << "died braking";
    EXPECT_LT(body()->GetLinearVelocity().x, running - 5);
    EXPECT_GT(body()->GetLinearVelocity().x, 0) << "a brake, not a run back";
    step(14);
    EXPECT_LT(windowX(), x - 20) << "no drop back to see";
    // Held on, the brake has ended: the run goes on and nothing kills it.
    step(76);
    ASSERT_NE(character(), nullptr) << "died within two seconds of holding Left";
    EXPECT_GT(body()->GetLinearVelocity().x, running - 1);
    key(kLeft, false);
    step(1);
    key(kLeft, true);
    step(10);
    EXPECT_LT(body()->GetLinearVelocity().x, running - 5) << "the next press brakes again";
    key(kLeft, false);
}

// Right pushes the run on: over a second the character covers a quarter
// more ground than without it.
TEST_P(EachCharacter, RightPushesTheRunOn)
{
    ASSERT_TRUE(startGame(GetParam().index));
    step(60);
    const float start = character()->getPositionX();
    step(60);
    const float plain = character()->getPositionX() - start;
    key(kRight, true);
    step(60);
    const float pushed = character()->getPositionX() - start - plain;
    key(kRight, false);
    ASSERT_NE(character(), nullptr);
    EXPECT_GT(pushed, 1.25f * plain) << "plain " << plain;
}

// Space held for a full jump and pressed again near its top: the Runner's
// second jump (the Robot's glide keeps it lower) is held under the top of the
// window by the camera's frame.
TEST_F(DemoComponents, AHeldDoubleJumpStaysInsideTheWindow)
{
    ASSERT_TRUE(startGame(kRunner));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const float windowHeight = director->getVisibleOrigin().y + director->getVisibleSize().height;
    ASSERT_GT(windowHeight, 0);
    key(kSpace, true);
    float highest = 0;
    for (int frame = 0; frame < 150 && character(); ++frame) {
        if (frame == 20) {
            key(kSpace, false);
            key(kSpace, true);
        }
        step(1);
        if (character()) highest = std::max(highest, windowTop());
    }
    key(kSpace, false);
    ASSERT_NE(character(), nullptr);
    EXPECT_GT(highest, windowHeight - 60) << "the second jump went up to the frame";
    EXPECT_LE(highest, windowHeight) << "the body left the window";
}

// The brake rests the ground test only for a moment: a double jump taken with
// Left held, and landed with it still held, leaves the jumps counted again.
TEST_F(DemoComponents, JumpsComeBackAfterALongBrake)
{
    ASSERT_TRUE(startGame(kRunner));
    key(kLeft, true);
    step(5);
    press(kSpace, 14);
    step(10);
    press(kSpace, 14);
    // Until it has landed, on the ground or on a ledge it meets on the way.
    int standing = 0;
    for (int frame = 0; frame < 180 && standing < 5 && character(); ++frame) {
        step(1);
        standing = std::fabs(body()->GetLinearVelocity().y) < 1 ? standing + 1 : 0;
    }
    ASSERT_NE(character(), nullptr);
    const float ground = character()->getPositionY();
    ASSERT_LT(std::fabs(body()->GetLinearVelocity().y), 1) << "still in the air";
    key(kLeft, false);
    step(5);
    press(kSpace, 10);
    EXPECT_GT(character()->getPositionY(), ground + 50) << "no jump after the brake";
}
