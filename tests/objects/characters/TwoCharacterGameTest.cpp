// A game of two characters: they pass through each other and stand on the
// level; one character's death ends its own actions and none that the
// player still holds for the other; a strike that one of them takes pushes
// only those still in the game.
#include "tests/objects/characters/DownedFixture.h"
#include "tests/objects/support/CaseName.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputSource.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>

using engine::CCPoint;

namespace {

using TwoCharacterGameTest = play_testing::DownedFixture;

// --- they pass through each other

struct PassCase {
    const char* name;
    CCPoint other;     // where the second character starts
    b2Vec2 otherSpeed; // m/s
};

class CharactersOfOneGame : public TwoCharacterGameTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(CharactersOfOneGame, PassThroughEachOtherAndStandOnTheLevel)
{
    const PassCase& c = GetParam();
    // Gravity of 10 m/s² downward brings both onto the floor.
    world->world().SetGravity(b2Vec2(0, -10));
    floor();
    // Starts at y 31 and is expected to stay near y 30 on the floor, within 2.
    QZPObjectAssetCharacter* standing = place(characterModel(CCPoint(0, 31)));
    QZPObjectAssetCharacter* other = place(characterModel(c.other));
    frames(10); // a runner settles on the floor first
    // Taken after settling, so the run is measured from the velocity change alone.
    const float from = other->getPositionX();
    other->body()->SetLinearVelocity(c.otherSpeed);
    // 90 frames are the 1.5 s of the check below. At 20 units per metre and 6 m/s the runner
    // should cover 1.5 × 20 × 6 = 180 units.
    frames(90);
    EXPECT_NEAR(standing->getPositionX(), 0, 1) << c.name << ": the standing one was pushed";
    EXPECT_NEAR(standing->getPositionY(), 30, 2) << c.name << ": the standing one left the floor";
    // Nothing holds its run back on a frictionless floor: 1.5 s at its speed.
    EXPECT_NEAR(other->getPositionX(), from + 1.5f * 20 * c.otherSpeed.x, 2)
        << c.name << ": the other one was stopped or turned aside";
    EXPECT_NEAR(other->getPositionY(), 30, 2) << c.name << ": the other one does not stand on the floor";
}

// Falling straight on top, falling 25 to the side so the two half overlap, and running in from x
// −100 at 6 m/s.
INSTANTIATE_TEST_SUITE_P(
    Table, CharactersOfOneGame,
    ::testing::Values(PassCase{"one falls onto the other", CCPoint(0, 200), b2Vec2(0, 0)},
                      PassCase{"one falls half across the other", CCPoint(-25, 200), b2Vec2(0, 0)},
                      PassCase{"one runs into the other", CCPoint(-100, 31), b2Vec2(6, 0)}),
    CaseName());

// --- one death ends only its own character's actions

// Stands for an on-screen button: the hub knows a control by its identity.
const int kOnScreenButton = 0;

struct SharedHoldCase {
    const char* name;
    int action;
    QZPInputSource source;
    unsigned flag; // what the action holds in a character
};

class OneOfTwoIsHit : public TwoCharacterGameTest, public ::testing::WithParamInterface<SharedHoldCase> {};

TEST_P(OneOfTwoIsHit, WhatThePlayerHoldsGoesOnForTheOther)
{
    const SharedHoldCase& c = GetParam();
    // Without gravity the two, placed 1000 apart, do not fall, so the action's effect is seen
    // alone.
    world->world().SetGravity(b2Vec2(0, 0));
    everyActionActs();
    QZPObjectAssetCharacter* hit = place(armed(CCPoint(0, 0)));
    QZPObjectAssetCharacter* other = place(armed(CCPoint(0, 1000)));
    // One begin from the hub; the second character must hold the flag before the hit.
    hub->actionBegin(c.action, nullptr, c.source);
    frames(10);
    ASSERT_TRUE(other->flags() & c.flag) << c.name << ": not held before the hit";

    // The downed character must lose the flag at once, with no frame in between.
    defeat(hit);
    EXPECT_FALSE(hit->flags() & c.flag) << c.name << ": still held by the one that is down";
    // Spawn count taken before the 30 frames, so a shooting case can check that the other keeps
    // spawning.
    const size_t shots = field->spawned.size();
    frames(30);
    EXPECT_TRUE(other->flags() & c.flag) << c.name << ": ended for the other by the death";
    if (c.action == kCharacterShootButton) {
        EXPECT_GT(field->spawned.size(), shots) << c.name << ": the other one's shooter stopped";
    }

    // The player's own release ends it for the other.
    hub->actionEnd(c.action, nullptr, c.source);
    EXPECT_FALSE(other->flags() & c.flag) << c.name << ": not ended by its release";
}

// The cases cover three kinds of input source: gamepad buttons, key codes, and an on-screen
// control known by the address of kOnScreenButton.
INSTANTIATE_TEST_SUITE_P(
    Table, OneOfTwoIsHit,
    ::testing::Values(
        SharedHoldCase{"shoot on the gamepad", kCharacterShootButton, QZPInputSource::gamepadButton(1),
                       QZPObjectAssetCharacter::kFlagShooting},
        SharedHoldCase{"shoot on a key", kCharacterShootButton, QZPInputSource::key(0x46),
                       QZPObjectAssetCharacter::kFlagShooting},
        SharedHoldCase{"shoot on a button", kCharacterShootButton, QZPInputSource::control(&kOnScreenButton),
                       QZPObjectAssetCharacter::kFlagShooting},
        SharedHoldCase{"lean left on a key", kCharacterRotateLeftButton, QZPInputSource::key(0x51),
                       QZPObjectAssetCharacter::kFlagLeanLeft},
        SharedHoldCase{"lean right on a key", kCharacterRotateRightButton, QZPInputSource::key(0x45),
                       QZPObjectAssetCharacter::kFlagLeanRight},
        SharedHoldCase{"move right on the gamepad", kCharacterMoveRightButton, QZPInputSource::gamepadButton(13),
                       QZPObjectAssetCharacter::kFlagMoving},
        SharedHoldCase{"jump on the gamepad", kCharacterJumpButton, QZPInputSource::gamepadButton(0),
                       QZPObjectAssetCharacter::kFlagJumpImpulse}),
    CaseName());

// --- a strike pushes only those still in the game

struct StrikeCase {
    const char* name;
    const char* orientation;
    b2Vec2 push;
    b2Vec2 gravity;
};

class StrikeTakenByTheOther : public TwoCharacterGameTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTakenByTheOther, LeavesTheDownedCharacterWhereItLies)
{
    const StrikeCase& c = GetParam();
    auto* general = create<QZModelGeneralSettings>("QZModelGeneralSettings");
    engine::CCDictionary* values = engine::CCDictionary::create();
    values->setObject(engine::CCString::create(c.orientation), "orientation");
    general->loadAttributes(values);
    // The case's gravity, downward or none, so the downed one is checked to stay put both when
    // pressed to the floor and when not.
    world->world().SetGravity(c.gravity);
    floor();
    QZPObjectAssetCharacter* downed = place(defeatable(CCPoint(0, 31)));
    // Placed far from the downed one.
    QZPObjectAssetCharacter* taker = place(defeatable(CCPoint(2000, 31)));
    frames(30);
    defeat(downed);
    frames(2);
    // Taken two frames after the defeat. The loop below allows 1 unit of drift in x and at most 1
    // unit upward.
    const CCPoint at = downed->getPosition();

    // The strike sits at x 5000, away from both, and the taker collects it by a direct contact.
    QZPObjectAssetPowerup* strike = place(powerupModel("kPowerupStrike", 10, CCPoint(5000, 0)));
    strike->beginContact(taker, nullptr, true);
    strike->update(0);
    ASSERT_EQ(strike->state(), kObjectStateActive) << c.name << ": not collected";
    // Only the taker gets the push: 30 along the axis its orientation selects.
    EXPECT_EQ(taker->body()->GetLinearVelocity(), c.push) << c.name << ": the one in the game is not pushed";
    for (int i = 0; i < 30; ++i) {
        frame();
        ASSERT_NEAR(downed->getPositionX(), at.x, 1) << c.name << ": the downed one was pushed, frame " << i;
        ASSERT_LE(downed->getPositionY(), at.y + 1) << c.name << ": the downed one was lifted, frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrikeTakenByTheOther,
    ::testing::Values(
        StrikeCase{"landscape on the floor", "QZPScreenOrientationLandscape", b2Vec2(30, 0), b2Vec2(0, -10)},
        StrikeCase{"portrait on the floor", "QZPScreenOrientationPortrait", b2Vec2(0, 30), b2Vec2(0, -10)},
        StrikeCase{"landscape without gravity", "QZPScreenOrientationLandscape", b2Vec2(30, 0), b2Vec2(0, 0)},
        StrikeCase{"portrait without gravity", "QZPScreenOrientationPortrait", b2Vec2(0, 30), b2Vec2(0, 0)}),
    CaseName());

} // namespace
