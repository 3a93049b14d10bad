// Nothing of what drives the characters still in the game moves one that is
// down: the on-screen joystick, the gamepad stick, a strike or a gameplay
// power-up another character takes, free or pinned to the screen; and in a
// game of two, each with a wheel that the motor buttons turn, the downed
// one's wheel stops while the other's turns on with what is held, also once
// the downed one has left the game.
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
#include <functional>

using engine::CCPoint;

namespace {

using Fixture = play_testing::DownedFixture;

struct DriveCase {
    const char* name;
    bool pinned;
    // Done once after the hit, with the other character still in the game.
    std::function<void(Fixture&, QZPInputController*, QZPObjectAssetCharacter* other)> drive;
    // Done every frame after the hit (the joystick drives every frame).
    std::function<void(QZPInputController*)> everyFrame;
    bool movesTheOther = true; // shows on the one still in the game
};

class DrivenWhileDown : public Fixture, public ::testing::WithParamInterface<DriveCase> {
public:
    QZPObjectAssetPowerup* take(const char* type, QZPObjectAssetCharacter* taker,
                                const std::function<void(QZModelObjectAssetPowerup*)>& set = nullptr)
    {
        QZModelObjectAssetPowerup* model = powerupModel(type, 10, CCPoint(5000, 0));
        if (set) set(model);
        QZPObjectAssetPowerup* powerup = place(model);
        powerup->beginContact(taker, nullptr, true);
        powerup->update(0);
        return powerup;
    }
};

TEST_P(DrivenWhileDown, TheDownedOneStaysWhereItLies)
{
    const DriveCase& c = GetParam();
    world->world().SetGravity(b2Vec2(0, 0));
    everyActionActs();
    QZModelObjectAssetCharacter* model = defeatable(CCPoint(0, 0));
    if (c.pinned) {
        addComponent(model, "QZModelComponentCharacterGameplaySettings")
            ->attributeNamed<QZPAttributeBoolean>("Direct Movement")
            ->setValue(true);
    }
    QZPObjectAssetCharacter* downed = place(model);
    QZPObjectAssetCharacter* other = place(defeatable(CCPoint(2000, 0)));
    everyActionActs(); // over what the pinned one's settings wrote
    frames(10);
    defeat(downed);
    frames(2);
    const auto spot = [&] { return c.pinned ? downed->anchorPosition() : downed->getPosition(); };
    const CCPoint at = spot();
    const float angle = downed->body()->GetAngle();
    const CCPoint otherAt = other->getPosition();
    if (c.drive) c.drive(*this, hub, other);
    for (int i = 0; i < 30; ++i) {
        if (c.everyFrame) c.everyFrame(hub);
        frame();
        ASSERT_EQ(downed->state(), kObjectStateDying);
        ASSERT_NEAR(spot().x, at.x, 1) << c.name << ": moved sideways, frame " << i;
        ASSERT_NEAR(spot().y, at.y, 1) << c.name << ": moved up or down, frame " << i;
        ASSERT_NEAR(downed->body()->GetAngle(), angle, 0.05f) << c.name << ": turned, frame " << i;
    }
    if (c.movesTheOther) {
        EXPECT_GT(other->getPosition().getDistance(otherAt), 20) << c.name << ": the one in the game was not moved";
    }
}

void joystick(QZPInputController* hub) { hub->driveCharacters(0.7f, 0.7f); }

void stick(Fixture&, QZPInputController* hub, QZPObjectAssetCharacter*)
{
    hub->gamepadAxisMoved(32000, 1);
    hub->gamepadAxisMoved(-32000, 0);
}

void strike(Fixture& f, QZPInputController*, QZPObjectAssetCharacter* other)
{
    static_cast<DrivenWhileDown&>(f).take("kPowerupStrike", other);
}

// A gameplay power-up that makes every move fast and bouncy.
void gameplay(Fixture& f, QZPInputController*, QZPObjectAssetCharacter* other)
{
    static_cast<DrivenWhileDown&>(f).take("kPowerupGameplay", other, [](QZModelObjectAssetPowerup* model) {
        QZModel* asset = model->asset();
        asset->attributeNamed<QZPAttributePoint>("Max Speed")->setValue(CCPoint(30, 30));
        asset->attributeNamed<QZPAttributePoint>("Bounce Force")->setValue(CCPoint(5, 20));
        asset->attributeNamed<QZPAttributePoint>("Jump Force")->setValue(CCPoint(0, 30));
    });
}

INSTANTIATE_TEST_SUITE_P(Table, DrivenWhileDown,
                         ::testing::Values(DriveCase{"the joystick", false, nullptr, joystick},
                                           DriveCase{"the joystick pinned", true, nullptr, joystick},
                                           DriveCase{"the gamepad stick", false, stick, nullptr},
                                           DriveCase{"the gamepad stick pinned", true, stick, nullptr},
                                           DriveCase{"a strike the other takes", false, strike, nullptr},
                                           DriveCase{"a strike the other takes pinned", true, strike, nullptr},
                                           DriveCase{"a gameplay power-up the other takes", false, gameplay, nullptr, false},
                                           DriveCase{"a gameplay power-up the other takes pinned", true, gameplay,
                                                     nullptr, false}),
                         CaseName());

// --- two characters, each with a wheel the motor buttons turn

struct WheelCase {
    const char* name;
    int action;
    bool removed; // the downed one has left the game (state 5) and its body and joints are gone
};

class WheelsOfTwo : public Fixture, public ::testing::WithParamInterface<WheelCase> {
protected:
    // A wheel on the centre of `axle`, which the motor buttons turn at 3 rad/s.
    b2RevoluteJoint* wheelOn(b2Body* axle)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = axle->GetWorldCenter();
        b2Body* wheel = world->world().CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        wheel->CreateFixture(&shape, 1);
        b2RevoluteJointDef joint;
        joint.Initialize(axle, wheel, axle->GetWorldCenter());
        joint.enableMotor = true;
        joint.maxMotorTorque = 1000;
        auto* motor = static_cast<b2RevoluteJoint*>(world->world().CreateJoint(&joint));
        auto* linker = store()->createModel("QZModelLinker");
        linker->attributeNamed<QZPAttributeFloat>("Speed")->setValue(3);
        hub->addMotor(motor, linker);
        return motor;
    }
    static float turning(b2RevoluteJoint* motor)
    {
        return std::fabs(motor->GetBodyB()->GetAngularVelocity() - motor->GetBodyA()->GetAngularVelocity());
    }
};

TEST_P(WheelsOfTwo, TheDownedOnesWheelStopsAndTheOthersTurnsOn)
{
    const WheelCase& c = GetParam();
    world->world().SetGravity(b2Vec2(0, 0));
    QZPObjectAssetCharacter* downed = place(defeatable(CCPoint(0, 0)));
    QZPObjectAssetCharacter* other = place(defeatable(CCPoint(2000, 0)));
    b2RevoluteJoint* downedWheel = wheelOn(downed->body());
    b2RevoluteJoint* otherWheel = wheelOn(other->body());
    const QZPInputSource key = QZPInputSource::key(0x4D);
    hub->actionBegin(c.action, nullptr, key);
    frames(20);
    ASSERT_NEAR(turning(downedWheel), 3, 0.1f) << c.name << ": the wheel does not turn before the hit";
    ASSERT_NEAR(turning(otherWheel), 3, 0.1f) << c.name << ": the wheel does not turn before the hit";
    ASSERT_EQ(hub->motorCount(), 2u);

    defeat(downed);
    frames(20);
    EXPECT_NEAR(turning(downedWheel), 0, 0.1f) << c.name << ": the downed one's wheel turns on";
    EXPECT_NEAR(turning(otherWheel), 3, 0.1f) << c.name << ": the other's wheel stopped with the hit";
    EXPECT_EQ(hub->motorCount(), 1u) << c.name << ": the hub still drives the downed one's wheel";
    if (c.removed) {
        // As the field takes a removed character away: its motors leave the
        // hub and its body goes, and with it its joints.
        b2Body* wheel = downedWheel->GetBodyB();
        downed->setState(kObjectStateRemoved);
        b2Body* body = downed->body();
        hub->removeMotorsOfBody(body);
        world->detach(downed);
        downed->forgetBody();
        world->destroyBody(body);
        world->destroyBody(wheel);
        downedWheel = nullptr;
    }
    // Let go and pressed again, the other way too: the other's wheel follows.
    hub->actionEnd(c.action, nullptr, key);
    frames(20);
    EXPECT_NEAR(turning(otherWheel), 0, 0.1f) << c.name << ": the other's wheel does not stop on the release";
    const int back = c.action == kMotorSpinCWButton ? kMotorSpinCCWButton : kMotorSpinCWButton;
    hub->actionBegin(back, nullptr, key);
    frames(20);
    EXPECT_NEAR(turning(otherWheel), 3, 0.1f) << c.name << ": the other's wheel does not take a new press";
    if (downedWheel) {
        EXPECT_NEAR(turning(downedWheel), 0, 0.1f) << c.name << ": the downed one's wheel takes a new press";
    }
    hub->actionEnd(back, nullptr, key);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelsOfTwo,
                         ::testing::Values(WheelCase{"clockwise", kMotorSpinCWButton, false},
                                           WheelCase{"counter-clockwise", kMotorSpinCCWButton, false},
                                           WheelCase{"clockwise, the downed one gone", kMotorSpinCWButton, true},
                                           WheelCase{"counter-clockwise, the downed one gone", kMotorSpinCCWButton,
                                                     true}),
                         CaseName());

} // namespace
