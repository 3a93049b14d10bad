/*
 * Tests of QZPObjectAssetCharacter placed through PlayFixture, adjusting the shared gameplay
 * settings() before or after placing. Table-driven cases cover when a jump is accepted, lean
 * torque, the per-axis speed clamp, air drag and which platforms the ground rays count. Characters
 * given a gameplay-settings component with Direct Movement run in fixed mode on a mouse joint to
 * an anchor body, and the tests check that joint's stiffness and that it is destroyed in either
 * teardown order. The remaining tests cover dying and defeated behaviour, the hub's kill, a
 * missing jump animation, the shooter, and destructors that run after the model store has been
 * cleaned.
 */
#include "tests/objects/characters/PlayFixture.h"
#include "tests/objects/support/FakeSoundBackend.h"

#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeSound.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_mouse_joint.h>

using engine::CCPoint;
using play_testing::PlayFixture;

namespace {

// Adds two builders to PlayFixture: characters carrying gameplay settings, and platform units with
// a chosen destroy type, collision type and kind.
class CharacterTest : public PlayFixture {
protected:
    // A character whose asset carries a gameplay-settings component.
    QZModelObjectAssetCharacter* withGameplay(QZModelObjectAssetCharacter* placed, bool directMovement, float groundThreshold)
    {
        auto* component = create<QZModelComponentCharacterGameplaySettings>("QZModelComponentCharacterGameplaySettings");
        component->attributeNamed<QZPAttributeBoolean>("Direct Movement")->setValue(directMovement);
        setFloat(component, "Ground Threshold", groundThreshold);
        // The component is added as a child of the placed model's asset, which is a
        // QZModelCompound. Every test here calls this before place().
        static_cast<QZModelCompound*>(placed->asset())->addChild(component);
        return placed;
    }

    // A 200 by 20 unit at `at`. The destroy type, collision type and Object Type key are what the
    // ground rays judge.
    QZPObjectAssetUnit* platform(const CCPoint& at, const std::string& destroy, const std::string& collision,
                                 const std::string& kind = "kPlatformObjectType")
    {
        QZModelObjectAssetUnit* model = unitModel(at, 200, 20);
        model->setDestroyType(destroy);
        model->setCollisionType(collision);
        setKey(model, "Object Type", kind);
        return place(model);
    }
};

// priorJumps jumps are made on the ground before the tried jump. `counter` and `fromGround` feed
// the up-force settings, and `accepted` is whether the tried jump counts.
struct JumpCase {
    const char* name;
    bool fromGround;
    bool onGround;
    int priorJumps;
    float counter;
    float upForceY;
    bool accepted;
};

class JumpRefusalTest : public CharacterTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpRefusalTest, FollowsTheGroundCounterAndForceRules)
{
    const JumpCase& c = GetParam();
    settings()->setUpForceFromGround(c.fromGround);
    settings()->setUpForceCounter(c.counter);
    settings()->setUpForce(CCPoint(0, c.upForceY));
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 200)));
    if (c.priorJumps > 0) {
        character->setOnGround(true);
        // The earlier jumps are made on the ground so that each of them is accepted. The ASSERT
        // checks that they all counted.
        for (int i = 0; i < c.priorJumps; ++i) character->jump();
        ASSERT_EQ(character->jumpCount(), c.priorJumps);
        character->setOnGround(false); // the jumps lifted it
    }
    character->setOnGround(c.onGround);
    // A character on the ground has its count reset. For example, with 2 prior jumps and onGround
    // true the count starts at 0, and an accepted jump makes it 1.
    const int counted = c.onGround ? 0 : c.priorJumps; // a landing starts the count over
    character->jump();
    EXPECT_EQ(character->jumpCount(), counted + (c.accepted ? 1 : 0)) << c.name;
    // The impulse flag set by an earlier jump is still on even when this jump is refused.
    EXPECT_EQ((character->flags() & QZPObjectAssetCharacter::kFlagJumpImpulse) != 0, c.accepted || c.priorJumps > 0);
}

// Worked rows: with counter 2, one prior jump is below the counter and is allowed, while two is at
// it and refused. Counter 0 with fromGround false allows a sixth jump in the air. Zero up force
// refuses even a jump from the ground.
INSTANTIATE_TEST_SUITE_P(
    Table, JumpRefusalTest,
    ::testing::Values(JumpCase{"first jump in the air", true, false, 0, 0, 5, false},
                      JumpCase{"first jump from the ground", true, true, 0, 0, 5, true},
                      JumpCase{"air jump after a ground jump, below the counter", true, false, 1, 2, 5, true},
                      JumpCase{"air jump at the counter", true, false, 2, 2, 5, false},
                      JumpCase{"landing gives the jumps back", true, true, 2, 2, 5, true},
                      JumpCase{"counter 0 allows any number", false, false, 5, 0, 5, true},
                      JumpCase{"no up force", false, true, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return "case" + std::to_string(info.index); });

// Which rotate buttons are held, the angular velocity set before one update, and the velocity
// expected after it.
struct LeanCase {
    bool left;
    bool right;
    float before;
    float after;
};

class LeanTest : public CharacterTest, public ::testing::WithParamInterface<LeanCase> {};

// Both lean forces are 1 and the rotation scale is 0.5. From the rows: left at -4 goes to -3, but
// at -5 the size is not below 5 and nothing is added. Right does the same the other way. With no
// input, 4 is scaled to 2.
TEST_P(LeanTest, AddsLeanForceOnlyBelowFiveAndDampsWithoutInput)
{
    const LeanCase& c = GetParam();
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 200)));
    settings()->setLeftLeanForce(1);
    settings()->setRightLeanForce(1);
    settings()->setRotationScale(0.5f);
    if (c.left) character->pressRotateLeft();
    if (c.right) character->pressRotateRight();
    character->body()->SetAngularVelocity(c.before);
    character->update(1.0f / 60);
    EXPECT_FLOAT_EQ(character->body()->GetAngularVelocity(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, LeanTest,
                         ::testing::Values(LeanCase{true, false, -5, -5}, LeanCase{true, false, -4, -3},
                                           LeanCase{false, true, 5, 5}, LeanCase{false, true, 4, 3},
                                           LeanCase{false, false, 4, 2}));

TEST_F(CharacterTest, SpeedIsClampedPerAxisOnlyWhenAMoveSpeedIsSet)
{
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 200)));
    // Game speed 0 and friction 1 on both axes, so only the clamp changes the velocity.
    settings()->setCurrentGameSpeed(0);
    settings()->setCharacterFriction(CCPoint(1, 1));

    // A move speed of 2 on x limits x from 10 to 2. A 0 on y leaves -7 alone, because a zero axis
    // is not clamped.
    settings()->setMoveSpeed(2, 0);
    character->body()->SetLinearVelocity(b2Vec2(10, -7));
    character->update(1.0f / 60);
    EXPECT_FLOAT_EQ(character->body()->GetLinearVelocity().x, 2);
    EXPECT_FLOAT_EQ(character->body()->GetLinearVelocity().y, -7);

    settings()->setMoveSpeed(0, 0);
    character->body()->SetLinearVelocity(b2Vec2(10, -7));
    character->update(1.0f / 60);
    EXPECT_FLOAT_EQ(character->body()->GetLinearVelocity().x, 10);
}

// The character is placed in the air at y 200. Friction 0.5 on x halves the run speed, from 8 to
// 4, in one update.
TEST_F(CharacterTest, AirDragAppliesOnlyOffTheGround)
{
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 200)));
    settings()->setCurrentGameSpeed(0);
    settings()->setCharacterFriction(CCPoint(0.5f, 1));
    character->body()->SetLinearVelocity(b2Vec2(8, 0));
    character->update(1.0f / 60);
    EXPECT_FLOAT_EQ(character->body()->GetLinearVelocity().x, 4);
}

struct GroundCase {
    const char* destroy;
    const char* collision;
    const char* kind;
    bool onGround;
};

class GroundTest : public CharacterTest, public ::testing::WithParamInterface<GroundCase> {};

// A platform counts as ground only if it neither destroys on collision nor ignores characters, and
// it must also be of platform kind.
TEST_P(GroundTest, TheRaysFindOnlySolidHarmlessPlatforms)
{
    const GroundCase& c = GetParam();
    platform(CCPoint(0, 0), c.destroy, c.collision, c.kind);
    // The character's bottom hovers 0.1 px over the platform's top.
    QZPObjectAssetCharacter* character = place(characterModel(CCPoint(0, 30.1f)));
    character->update(1.0f / 60);
    EXPECT_EQ(character->isOnGround(), c.onGround);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroundTest,
    ::testing::Values(GroundCase{"kDestroyNo", "kCharacterCollision", "kPlatformObjectType", true},
                      GroundCase{"kDestroyCollision", "kCharacterCollision", "kPlatformObjectType", false},
                      GroundCase{"kDestroyAllCollision", "kCharacterCollision", "kPlatformObjectType", false},
                      GroundCase{"kDestroyNo", "kNoCollision", "kPlatformObjectType", false},
                      GroundCase{"kDestroyNo", "kCharacterCollision", "kDecorationObjectType", false}));

// The character falls from y 80 onto the platform with a 0.1 ground threshold, for at most 120
// frames. Landing leaves it on the ground with a zero jump count.
TEST_F(CharacterTest, LandingOnARealBoxEndsTheJumpCountAndLeavingItClearsTheGround)
{
    platform(CCPoint(0, 0), "kDestroyNo", "kCharacterCollision");
    QZPObjectAssetCharacter* character = place(withGameplay(characterModel(CCPoint(0, 80)), false, 0.1f));
    settings()->setCurrentGameSpeed(0);
    for (int i = 0; i < 120 && !character->isOnGround(); ++i) frame();
    ASSERT_TRUE(character->isOnGround());
    EXPECT_EQ(character->jumpCount(), 0);
    EXPECT_NEAR(character->getPositionY(), 30, 2.5); // within the 0.1 m threshold

    // Moving the body far above the platform makes the next frame's rays find nothing, so the
    // ground is cleared.
    character->setBodyPosition(CCPoint(0, 300));
    frame();
    EXPECT_FALSE(character->isOnGround());
}

// Direct Movement puts the character in fixed mode. The world then holds two bodies, the
// character's and the anchor's, joined by a mouse joint with frequency 10 and damping ratio 1.
TEST_F(CharacterTest, FixedModeHangsOnAJointWhoseStiffnessFollowsTheMass)
{
    QZPObjectAssetCharacter* character = place(withGameplay(characterModel(CCPoint(100, 200)), true, 0.01f));
    const b2MouseJoint* joint = character->mouseJoint().joint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(world->world().GetBodyCount(), 2);
    float stiffness = 0;
    float damping = 0;
    b2LinearStiffness(stiffness, damping, 10, 1, character->mouseJoint().anchorBody(), character->body());
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(joint->GetDamping(), damping);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 10000);
    // x 100 in pixels becomes a target x of 5, a 20 to 1 ratio between pixels and world units.
    EXPECT_FLOAT_EQ(joint->GetTarget().x, 5);

    // A heavier body (a fixture swap) gets a stiffer joint at the next update.
    character->body()->GetFixtureList()->SetDensity(0.4f);
    character->body()->ResetMassData();
    character->update(1.0f / 60);
    b2LinearStiffness(stiffness, damping, 10, 1, character->mouseJoint().anchorBody(), character->body());
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(character->mouseJoint().massUsed(), character->body()->GetMass());

    // Turning interaction off sets the joint's max force to 0, so the joint no longer pulls.
    character->setInteractionEnabled(false);
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 0);
}

TEST_F(CharacterTest, FixedModeAnchorAndJointGoWithTheCharacter)
{
    {
        QZPObjectAssetCharacter* character = place(withGameplay(characterModel(CCPoint(0, 0)), true, 0.01f));
        ASSERT_NE(character->mouseJoint().joint(), nullptr);
        character->setState(kObjectStateRemoved);
        character->removeFromParentAndCleanup(true);
        // The fixture's object list holds references too. It is cleared so the pool drain below
        // can free the character.
        objects.clear();
    }
    engine::CCPoolManager::sharedPoolManager()->finalize();
    // Once freed, the character leaves neither its body, the anchor body nor the joint in the
    // world.
    EXPECT_EQ(world->world().GetBodyCount(), 0);
    EXPECT_EQ(world->world().GetJointCount(), 0);
}

TEST_F(CharacterTest, FixedModeAnchorGoesWithAWorldThatGoesFirst)
{
    QZPObjectAssetCharacter* character = place(withGameplay(characterModel(CCPoint(0, 0)), true, 0.01f));
    ASSERT_NE(character->mouseJoint().anchorBody(), nullptr);
    // The field services are cleared first, and then the world is destroyed while the character is
    // still alive. The character must drop its pointers to the body, anchor and joint.
    QZPFieldServices::setCurrent(nullptr);
    world.reset(); // the character lives on
    EXPECT_EQ(character->body(), nullptr);
    EXPECT_EQ(character->mouseJoint().anchorBody(), nullptr);
    EXPECT_EQ(character->mouseJoint().joint(), nullptr);
}

// Fall Attribute 3 with no death animation, so Dying turns straight into Removed with the death
// fall still due. The update carries out the fall, which works on the character's own body.
TEST_F(CharacterTest, DeathFallInFixedModeSkipsTheAnchorWithoutAFixture)
{
    QZModelObjectAssetCharacter* model = withGameplay(characterModel(CCPoint(0, 100)), true, 0.01f);
    setFloat(model->asset(), "Fall Attribute", 3);
    QZPObjectAssetCharacter* character = place(model);
    character->setState(kObjectStateDying);
    // No death animation: removed at once, the fall still due.
    EXPECT_EQ(character->state(), kObjectStateRemoved);
    EXPECT_TRUE(character->isDeathFallDue());
    character->update(1.0f / 60);
    EXPECT_FALSE(character->isDeathFallDue());
    EXPECT_TRUE(character->body()->GetFixtureList()->IsSensor());
    // The hop speed is the fall attribute times 20: 3 × 20 = 60. The fixture turns into a sensor
    // so the character falls through everything.
    EXPECT_FLOAT_EQ(character->body()->GetLinearVelocity().y, 60);
    // One more world step with the hopping sensor body shows that the step runs without trouble.
    frame();
}

// A defeated animation keeps the character in Dying. With forced movement on, only the game speed
// moves the anchor, and the stick and touch drive given to it are ignored.
TEST_F(CharacterTest, ADefeatedFixedModeCharacterFollowsTheForcedMovementAlone)
{
    QZModelObjectAssetCharacter* model = withGameplay(characterModel(CCPoint(0, 100)), true, 0.01f);
    setAnimation(model->asset(), "Defeated Animation", animation(1, false));
    QZPObjectAssetCharacter* character = place(model);
    ASSERT_TRUE(character->isFixedPosition());
    settings()->setGameSpeedMin(5);
    settings()->setCurrentGameSpeed(5);
    settings()->setMoveSpeed(4, 4);
    ASSERT_TRUE(settings()->forcedMovement());
    character->setState(kObjectStateDying);
    ASSERT_EQ(character->state(), kObjectStateDying);
    const CCPoint anchor = character->anchorPosition();
    // The hub passes the stick and the touch drive to every character.
    character->setAnalogInputX(1);
    character->setAnalogInputY(1);
    character->drive(1, 1);
    character->update(1.0f / 60);
    // Game speed 5 moves the anchor 5 pixels a frame along the run (right).
    EXPECT_NEAR(character->anchorPosition().x - anchor.x, 5, 1e-3f) << "not the forced movement alone";
    EXPECT_NEAR(character->anchorPosition().y, anchor.y, 1e-3f) << "moved by the player";
}

// Defeated, a character is no longer run on: forced movement, its run and a
// rise stop at the hit, and from then on only gravity moves it, so a fall
// (and the death fall's hop through everything) goes on.
struct KnockdownCase {
    // Named only for messages and test names.
    const char* name;
    float fallAttribute;
    // The velocity the body has when it is hit. The rows cover running, rising and falling.
    b2Vec2 velocityAtHit;
};

class CharacterKnockdownTest : public CharacterTest, public ::testing::WithParamInterface<KnockdownCase> {};

// At the hit, x speed is zeroed and any rise is cut to at most 0. After that, each of 20 frames
// changes y only by gravity, and x never moves.
TEST_P(CharacterKnockdownTest, OnlyGravityMovesADefeatedCharacter)
{
    const KnockdownCase& c = GetParam();
    settings()->setGameSpeedMin(5);
    settings()->setCurrentGameSpeed(5);
    QZModelObjectAssetCharacter* model = characterModel(CCPoint(0, 2000));
    setFloat(model->asset(), "Fall Attribute", c.fallAttribute);
    setAnimation(model->asset(), "Defeated Animation", animation(1, false));
    QZPObjectAssetCharacter* character = place(model);
    ASSERT_TRUE(settings()->forcedMovement());
    b2Body* body = character->body();
    body->SetLinearVelocity(c.velocityAtHit);
    character->setState(kObjectStateDying);
    ASSERT_EQ(character->state(), kObjectStateDying);
    EXPECT_EQ(body->GetLinearVelocity().x, 0) << c.name;
    EXPECT_LE(body->GetLinearVelocity().y, 0) << c.name << ": no rise at the hit";
    const float x = body->GetPosition().x;
    float vy = body->GetLinearVelocity().y;
    character->update(1.0f / 60);
    // With a fall attribute, the first update gives the hop (3 × 20 = 60). Gravity is then
    // measured from that speed.
    if (c.fallAttribute > 0) {
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, c.fallAttribute * 20) << c.name << ": the death fall's hop";
        vy = body->GetLinearVelocity().y;
    }
    for (int i = 0; i < 20; ++i) {
        frame();
        // Gravity (-10) alone changes the speed: 1/6 m/s a frame.
        EXPECT_NEAR(body->GetLinearVelocity().y, vy - 10.0f / 60, 1e-3f) << c.name << " frame " << i;
        vy = body->GetLinearVelocity().y;
        EXPECT_EQ(body->GetLinearVelocity().x, 0) << c.name << " frame " << i;
    }
    EXPECT_FLOAT_EQ(body->GetPosition().x, x) << c.name;
}

// Test names from the case names, with spaces turned into underscores because gtest parameter
// names may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Table, CharacterKnockdownTest,
                         ::testing::Values(KnockdownCase{"running", 0, b2Vec2(20, 0)},
                                           KnockdownCase{"rising", 0, b2Vec2(20, 15)},
                                           KnockdownCase{"falling", 0, b2Vec2(20, -15)},
                                           KnockdownCase{"with a death fall", 3, b2Vec2(20, 15)}),
                         [](const ::testing::TestParamInfo<KnockdownCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// An invulnerable character refuses Dying. A dying one refuses Normal, and a removed one refuses
// any state. The hub drops the character once the update past the death animation removes it.
TEST_F(CharacterTest, StatesAreGuardedWhileDyingInvulnerableAndRemoved)
{
    QZModelObjectAssetCharacter* model = characterModel(CCPoint(0, 100));
    setAnimation(model->asset(), "Defeated Animation", animation(1, false));
    QZPObjectAssetCharacter* character = place(model);
    character->setInvulnerable(true);
    character->setState(kObjectStateDying);
    EXPECT_EQ(character->state(), kObjectStateNormal);
    character->setInvulnerable(false);
    character->setState(kObjectStateDying);
    EXPECT_EQ(character->state(), kObjectStateDying);
    ASSERT_NE(character->deathAnimation(), nullptr);
    character->setState(kObjectStateNormal);
    EXPECT_EQ(character->state(), kObjectStateDying);
    EXPECT_EQ(hub->characterCount(), 1u);
    character->update(1.1f); // the death animation's pass ends
    EXPECT_EQ(character->state(), kObjectStateRemoved);
    EXPECT_EQ(hub->characterCount(), 0u);
    character->setState(kObjectStateNormal);
    EXPECT_EQ(character->state(), kObjectStateRemoved);
}

TEST_F(CharacterTest, KillingEveryCharacterReachesEachOneThoughTheyLeaveTheHub)
{
    QZPObjectAssetCharacter* a = place(characterModel(CCPoint(0, 100)));
    QZPObjectAssetCharacter* b = place(characterModel(CCPoint(100, 100)));
    QZPObjectAssetCharacter* c = place(characterModel(CCPoint(200, 100)));
    // Each character leaves the hub as it is removed during this call, and the kill must still
    // reach all three.
    hub->killCharacters();
    EXPECT_EQ(a->state(), kObjectStateRemoved);
    EXPECT_EQ(b->state(), kObjectStateRemoved);
    EXPECT_EQ(c->state(), kObjectStateRemoved);
    EXPECT_EQ(hub->characterCount(), 0u);
}

// animation(0) gives a Jump Animation with no frames, so none is made. A jump still sets Jumping,
// and after the update the idle animation shows.
TEST_F(CharacterTest, WithoutJumpFramesThereIsNoJumpAnimationAndJumpingStillWorks)
{
    QZModelObjectAssetCharacter* model = characterModel(CCPoint(0, 100));
    setAnimation(model->asset(), "Jump Animation", animation(0));
    QZPObjectAssetCharacter* character = place(model);
    EXPECT_EQ(character->jumpAnimation(), nullptr);
    character->jump();
    EXPECT_EQ(character->state(), kObjectStateJumping);
    character->update(1.0f / 60);
    EXPECT_TRUE(character->idleAnimation()->isVisible());
}

// A Bullet Animation gives the character a shooter as its child, and that shooter is a spawner.
// Holding shoot sets Shooting and makes the field spawn shots frame by frame.
TEST_F(CharacterTest, ABulletAnimationGivesAShooterThatFiresWhileShootIsHeld)
{
    QZModelObjectAssetCharacter* model = characterModel(CCPoint(0, 100));
    setAnimation(model->asset(), "Bullet Animation", animation(1));
    QZPObjectAssetCharacter* character = place(model);
    ASSERT_NE(character->shooter(), nullptr);
    EXPECT_EQ(character->shooter()->getParent(), character);
    EXPECT_TRUE(character->shooter()->isSpawner());

    hub->actionBegin(kCharacterShootButton);
    EXPECT_EQ(character->state(), kObjectStateShooting);
    for (int i = 0; i < 30; ++i) frame(1.0f / 60);
    hub->actionEnd(kCharacterShootButton);
    // Half a second at one shot every quarter: the first at once, then two more.
    ASSERT_EQ(field->spawned.size(), 2u);
    for (QZPObjectAsset* shot : field->spawned) {
        // Each shot is a spawned unit that is not a spawner itself, with a dynamic body.
        EXPECT_EQ(shot->typeFlags(), kObjectTypeUnit | kObjectTypeSpawned);
        EXPECT_FALSE(shot->isSpawner());
        ASSERT_NE(shot->body(), nullptr);
        EXPECT_EQ(shot->body()->GetType(), b2_dynamicBody); // a bullet: it destroys enemies
    }
}

} // namespace

namespace {

// At exit the model store lets its models go before the last autorelease
// pool lets the objects go: an object's destructor must not reach a freed model.
TEST_F(CharacterTest, CharactersAndPowerupsMayOutliveTheModelStore)
{
    FakeSoundBackend sounds; // the jump sound plays, so the destructor stops it
    QZModelObjectAssetCharacter* model = characterModel(CCPoint(0, 100));
    auto* jump = create<QZModelSound>("QZModelSound");
    model->asset()->attributeNamed<QZPAttributeSound>("Jump Sound")->setValue(jump);
    engine::RefPtr<QZPObjectAsset> character(QZPObjectAssetCharacter::make(model, false));
    static_cast<QZPObjectAssetCharacter*>(character.get())->jump();
    ASSERT_EQ(sounds.playing.size(), 1u);
    engine::RefPtr<QZPObjectAsset> powerup(QZPObjectAssetPowerup::make(powerupModel("kPowerupMagnet", 1), false));
    powerup->beginContact(character.get(), nullptr, true);
    // The store's models are freed here while both objects still hold references. Their
    // destructors run later, in finalize.
    store()->clean();
    character.reset();
    powerup.reset();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    // The character's destructor stopped the jump sound once, without reading the freed models.
    EXPECT_EQ(sounds.stopped, std::vector<int>{1});
}

} // namespace
