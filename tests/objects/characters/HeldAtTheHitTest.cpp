// What the player still holds when the character is hit moves the downed
// body no more: a lean, a move, a jump and the shoot, held on a key, in a
// game without gravity, in a fall and pinned to the screen; and the
// button-driven motors on its body, while a motor of the level turns on.
#include "tests/objects/characters/DownedFixture.h"
#include "tests/objects/support/CaseName.h"

#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputSource.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <cmath>

using engine::CCPoint;

namespace {

using HeldAtTheHitTest = play_testing::DownedFixture;

// Every press and release in both suites comes from this one source.
const QZPInputSource kKey = QZPInputSource::key(0x41);

// One row of the held-action table: the action held, the world's gravity and whether the character
// is pinned.
struct HeldCase {
    const char* name;
    int action;
    b2Vec2 gravity;
    // When true, the test adds a gameplay settings component with "Direct Movement" on and
    // measures the anchor instead of the position.
    bool pinned = false; // fixed-position mode: a joint holds it to its anchor
};

class HeldWhenHit : public HeldAtTheHitTest, public ::testing::WithParamInterface<HeldCase> {};

// The action is held for 10 frames and must act. Then the character is hit, and three phases of 30
// frames (still held, released, pressed again) must each leave it in place.
TEST_P(HeldWhenHit, TheDownedBodyIsMovedByNothingItHolds)
{
    const HeldCase& c = GetParam();
    world->world().SetGravity(c.gravity);
    // Placed high with no floor, so in the falling rows it keeps falling throughout the test.
    QZModelObjectAssetCharacter* model = armed(CCPoint(0, 3000));
    if (c.pinned) {
        addComponent(model, "QZModelComponentCharacterGameplaySettings")
            ->attributeNamed<QZPAttributeBoolean>("Direct Movement")
            ->setValue(true);
    }
    QZPObjectAssetCharacter* character = place(model);
    everyActionActs(); // over what the character's own settings wrote
    hub->actionBegin(c.action, nullptr, kKey);
    frames(10);
    const b2Body* body = character->body();
    // A shot need not move the body, so it is checked by spawned copies; any other action must act
    // on the body.
    if (c.action == kCharacterShootButton) {
        ASSERT_FALSE(field->spawned.empty()) << c.name << ": no shot before the hit";
    } else {
        // Angular and linear speed are added together, so a pure lean passes: angular velocity 1.2
        // with no linear speed sums to 1.2, which is over 1.
        ASSERT_GT(std::fabs(body->GetAngularVelocity()) + body->GetLinearVelocity().Length(), 1)
            << c.name << ": the action does not act before the hit";
    }

    defeat(character);
    // A pinned one's place is its anchor, which its joint pulls the body to.
    const auto spot = [&] { return c.pinned ? character->anchorPosition() : character->getPosition(); };
    // The baseline is taken just after the hit; every later frame is compared with it.
    const CCPoint at = spot();
    const float angle = body->GetAngle();
    const size_t shots = field->spawned.size();
    // An ASSERT inside this lambda returns only from the lambda, so a failure ends that phase, not
    // the test.
    const auto stillLies = [&](const char* when) {
        for (int i = 0; i < 30; ++i) {
            frame();
            ASSERT_EQ(character->state(), kObjectStateDying);
            ASSERT_NEAR(spot().x, at.x, 1) << c.name << ": pushed " << when << ", frame " << i;
            // Only a rise counts: falling is allowed, so in a fall y may drop freely but may not
            // climb more than 1 above the hit.
            ASSERT_LE(spot().y, at.y + 1) << c.name << ": lifted " << when << ", frame " << i;
            // Box2D angles are radians, so about 3 degrees of turn are tolerated.
            ASSERT_NEAR(body->GetAngle(), angle, 0.05f) << c.name << ": turned " << when << ", frame " << i;
            ASSERT_EQ(field->spawned.size(), shots) << c.name << ": shoots " << when << ", frame " << i;
        }
    };
    stillLies("while it is held");
    // The release comes late and reaches nothing; a new press neither.
    hub->actionEnd(c.action, nullptr, kKey);
    stillLies("after its release");
    // This press is never released; TearDown purges the input controller.
    hub->actionBegin(c.action, nullptr, kKey);
    stillLies("on a new press");
}

const b2Vec2 kNoGravity(0, 0);
// Ten units a second squared downward, the same as the fixture's default world.
const b2Vec2 kFall(0, -10);

// All pinned rows use kFall; rows that do not set the pinned flag leave it false through its
// default.
INSTANTIATE_TEST_SUITE_P(
    Table, HeldWhenHit,
    ::testing::Values(HeldCase{"lean left without gravity", kCharacterRotateLeftButton, kNoGravity},
                      HeldCase{"lean right without gravity", kCharacterRotateRightButton, kNoGravity},
                      HeldCase{"move right without gravity", kCharacterMoveRightButton, kNoGravity},
                      HeldCase{"move left without gravity", kCharacterMoveLeftButton, kNoGravity},
                      HeldCase{"move up without gravity", kCharacterMoveUpButton, kNoGravity},
                      HeldCase{"jump without gravity", kCharacterJumpButton, kNoGravity},
                      HeldCase{"shoot without gravity", kCharacterShootButton, kNoGravity},
                      HeldCase{"lean left in a fall", kCharacterRotateLeftButton, kFall},
                      HeldCase{"lean right in a fall", kCharacterRotateRightButton, kFall},
                      HeldCase{"move right in a fall", kCharacterMoveRightButton, kFall},
                      HeldCase{"jump in a fall", kCharacterJumpButton, kFall},
                      HeldCase{"shoot in a fall", kCharacterShootButton, kFall},
                      HeldCase{"lean left pinned", kCharacterRotateLeftButton, kFall, true},
                      HeldCase{"lean right pinned", kCharacterRotateRightButton, kFall, true},
                      HeldCase{"move right pinned", kCharacterMoveRightButton, kFall, true},
                      HeldCase{"move up pinned", kCharacterMoveUpButton, kFall, true},
                      HeldCase{"jump pinned", kCharacterJumpButton, kFall, true},
                      HeldCase{"shoot pinned", kCharacterShootButton, kFall, true}),
    CaseName());

// --- motors that the motor buttons drive

struct MotorCase {
    const char* name;
    int action;
    // False places the wheel on a static body of the level instead of on the character.
    bool onTheCharacter; // else a wheel of the level
};

class MotorHeldWhenHit : public HeldAtTheHitTest, public ::testing::WithParamInterface<MotorCase> {
protected:
    // A wheel on the centre of `axle`, which the motor buttons turn.
    b2RevoluteJoint* wheelOn(b2Body* axle)
    {
        // A dynamic circle of radius 0.5 centred on the axle, joined to it by a revolute joint.
        // The joint has a motor of up to 1000 torque, driven through a linker whose Speed is 3.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = axle->GetWorldCenter();
        b2Body* wheel = world->world().CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        wheel->CreateFixture(&shape, 1);
        b2RevoluteJointDef joint;
        // Anchoring at the axle's centre makes the wheel spin in place rather than swing around.
        joint.Initialize(axle, wheel, axle->GetWorldCenter());
        joint.enableMotor = true;
        joint.maxMotorTorque = 1000;
        auto* motor = static_cast<b2RevoluteJoint*>(world->world().CreateJoint(&joint));
        auto* linker = store()->createModel("QZModelLinker");
        linker->attributeNamed<QZPAttributeFloat>("Speed")->setValue(3);
        hub->addMotor(motor, linker);
        return motor;
    }
    // The wheel's angular velocity relative to its axle; the sign differs between the two
    // directions, so callers compare its absolute value.
    static float turning(b2RevoluteJoint* motor)
    {
        return motor->GetBodyB()->GetAngularVelocity() - motor->GetBodyA()->GetAngularVelocity();
    }
};

TEST_P(MotorHeldWhenHit, OnlyTheMotorsOnTheDownedBodyStop)
{
    const MotorCase& c = GetParam();
    world->world().SetGravity(kNoGravity);
    // At the origin with no gravity, so the character does not fall away during the test.
    QZPObjectAssetCharacter* character = place(defeatable(CCPoint(0, 0)));
    b2BodyDef def;
    def.position = b2Vec2(100, 0);
    // Box2D bodies are static by default, so the level's axle at x 100 stays fixed and clear of
    // the character's box.
    b2Body* level = world->world().CreateBody(&def);
    b2RevoluteJoint* motor = wheelOn(c.onTheCharacter ? character->body() : level);
    hub->actionBegin(c.action, nullptr, kKey);
    frames(20);
    // After 20 frames the motor must have reached its speed of 3, within 0.1.
    ASSERT_NEAR(std::fabs(turning(motor)), 3, 0.1f) << c.name << ": the motor does not turn before the hit";

    defeat(character);
    frames(20);
    // A wheel on the downed character must stop entirely, while a wheel of the level keeps turning
    // at speed 3.
    const float expected = c.onTheCharacter ? 0.0f : 3.0f;
    EXPECT_NEAR(std::fabs(turning(motor)), expected, 0.1f) << c.name << ": while it is held";
    hub->actionEnd(c.action, nullptr, kKey);
    // The release and the new press happen with no frame in between.
    hub->actionBegin(c.action, nullptr, kKey);
    frames(20);
    EXPECT_NEAR(std::fabs(turning(motor)), expected, 0.1f) << c.name << ": on a new press";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MotorHeldWhenHit,
    ::testing::Values(MotorCase{"clockwise on the character", kMotorSpinCWButton, true},
                      MotorCase{"counter-clockwise on the character", kMotorSpinCCWButton, true},
                      MotorCase{"clockwise in the level", kMotorSpinCWButton, false},
                      MotorCase{"counter-clockwise in the level", kMotorSpinCCWButton, false}),
    CaseName());

} // namespace
