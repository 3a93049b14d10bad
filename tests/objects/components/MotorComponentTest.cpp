// The motor: a constant velocity (a 0 axis keeps the body's own), a constant
// rotation speed, and multipliers applied on every action-button press or
// contact with the chosen obstacle asset.
#include "objects/components/QZComponentMotor.h"
#include "tests/objects/components/ComponentFixture.h"
#include "tests/objects/support/CaseName.h"
#include "tests/support/LogCapture.h"

using engine::CCPoint;
using engine::RefPtr;

namespace {

// One row of the motor table: the model's values, how many button presses happen before the single
// update, and the velocity and spin expected after it.
struct MotorCase {
    const char* name;
    CCPoint velocity;
    float angular;
    const char* event;
    CCPoint linearMultiplier;
    float angularMultiplier;
    int presses; // action-button presses before the update
    b2Vec2 expected;
    float expectedAngular;
};

class MotorComponentTest : public ComponentFixture {
protected:
    // Builds a 20 px box asset with one motor configured from the case, optionally hands back the
    // motor's model so a test can change attributes later, and places it with a body.
    RefPtr<TestAssetObject> motorObject(const MotorCase& c, QZModelComponent** model = nullptr)
    {
        QZModelAssetObstacle* obstacle = asset(box(20, 20));
        QZModelComponent* motor = addComponent(obstacle, "QZModelComponentMotor");
        setPoint(motor, "Linear Velocity", c.velocity);
        setFloat(motor, "Angular Velocity", c.angular);
        setEnum(motor, "Event", c.event);
        setPoint(motor, "Linear Multiplier", c.linearMultiplier);
        setFloat(motor, "Angular Multiplier", c.angularMultiplier);
        if (model) *model = motor;
        return place(obstacle);
    }
};

class MotorTable : public MotorComponentTest, public ::testing::WithParamInterface<MotorCase> {};

} // namespace

TEST_P(MotorTable, ForcesItsVelocityEveryUpdate)
{
    const MotorCase& c = GetParam();
    RefPtr<TestAssetObject> object = motorObject(c);
    // Every press goes to the hub with no control; only a motor with the button event reacts to
    // it.
    for (int i = 0; i < c.presses; ++i) hub->actionBegin(kInputControllerActionButton, nullptr);
    // Gravity's pull on y, and a spin the motor overrides.
    object->body()->SetLinearVelocity(b2Vec2(1, -4));
    object->body()->SetAngularVelocity(7);
    object->update(1.0f / 60);
    EXPECT_FLOAT_EQ(velocity(*object).x, c.expected.x);
    EXPECT_FLOAT_EQ(velocity(*object).y, c.expected.y);
    // In every case the spin is set from the motor's angular value times its multipliers, so the
    // starting spin of 7 never survives; a 0 angular value forces 0.
    EXPECT_FLOAT_EQ(object->body()->GetAngularVelocity(), c.expectedAngular);
}

// Traces with body velocity (1, -4): velocity (3, 0) forces x = 3 and keeps y = -4; one press with
// multiplier (-1, 1) gives -3, a second gives 3 again; with the collision event, presses change
// nothing; (2, 5) × (2, 0.5) = (4, 2.5) and spin 1.5 × 3 = 4.5; a 0 multiplier turns x into 0, so
// the body's own 1 is kept.
INSTANTIATE_TEST_SUITE_P(
    Motors, MotorTable,
    ::testing::Values(
        MotorCase{"x_forced_y_kept", CCPoint(3, 0), 0, "kEventNone", CCPoint(-1, 1), 1, 0, b2Vec2(3, -4), 0},
        MotorCase{"one_press_reverses", CCPoint(3, 0), 0, "kEventButton", CCPoint(-1, 1), 1, 1, b2Vec2(-3, -4), 0},
        MotorCase{"second_press_back", CCPoint(3, 0), 0, "kEventButton", CCPoint(-1, 1), 1, 2, b2Vec2(3, -4), 0},
        MotorCase{"presses_need_the_button_event", CCPoint(3, 0), 0, "kEventCollision", CCPoint(-1, 1), 1, 1,
                  b2Vec2(3, -4), 0},
        MotorCase{"both_axes_and_spin", CCPoint(2, 5), 1.5f, "kEventButton", CCPoint(2, 0.5f), 3, 1, b2Vec2(4, 2.5f),
                  4.5f},
        MotorCase{"zero_multiplier_gives_the_axis_back", CCPoint(2, 0), 0, "kEventButton", CCPoint(0, 1), 1, 1,
                  b2Vec2(1, -4), 0}),
    CaseName());

TEST_F(MotorComponentTest, AContactWithTheAffectedObstacleAssetMultiplies)
{
    QZModelComponent* motor = nullptr;
    RefPtr<TestAssetObject> object =
        motorObject({"", CCPoint(3, 0), 1, "kEventCollision", CCPoint(-1, 1), 2, 0, b2Vec2(), 0}, &motor);
    QZModelAssetObstacle* target = asset(box(10, 10));
    RefPtr<TestAssetObject> unit = place(target, false);
    RefPtr<TestAssetObject> character = place(target, false);
    character->setTypeFlags(kObjectTypeCharacter);
    auto* component = ComponentFixture::component<QZComponentMotor>(*object);

    // With the affected asset set to None, no contact multiplies.
    setEnum(motor, "Affected asset", "None");
    object->beginContact(unit.get(), nullptr, true);
    EXPECT_FLOAT_EQ(component->linearVelocity().x, 3);
    setEnum(motor, "Affected asset", std::to_string(target->id()));
    // The right asset, but on an object flagged as a character, so it does not count.
    object->beginContact(character.get(), nullptr, true); // not a unit
    EXPECT_FLOAT_EQ(component->linearVelocity().x, 3);
    // A unit of the chosen asset multiplies: x 3 × -1 = -3 and spin 1 × 2 = 2.
    object->beginContact(unit.get(), nullptr, true);
    EXPECT_FLOAT_EQ(component->linearVelocity().x, -3);
    EXPECT_FLOAT_EQ(component->angularVelocity(), 2);
}

TEST_F(MotorComponentTest, StaticAndMissingBodiesAreLeftAlone)
{
    QZModelAssetObstacle* obstacle = asset(box(20, 20));
    setPoint(addComponent(obstacle, "QZModelComponentMotor"), "Linear Velocity", CCPoint(3, 3));
    RefPtr<TestAssetObject> bodiless = place(obstacle, false);
    // An update with no body must simply do nothing.
    bodiless->update(1.0f / 60);
    auto* placed = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
    placed->setAsset(obstacle);
    RefPtr<TestAssetObject> fixed(TestAssetObject::create(placed));
    fixed->setCollidesWithCharacter(true);
    // A static body must keep zero velocity even though the motor asks for (3, 3).
    fixed->createAssetBody(*world, true, b2_staticBody);
    fixed->update(1.0f / 60);
    EXPECT_FLOAT_EQ(velocity(*fixed).x, 0);
}

TEST_F(MotorComponentTest, SaysWhenItGoes)
{
    testing_support::LogCapture log;
    {
        QZModelAssetObstacle* obstacle = asset(box(20, 20));
        addComponent(obstacle, "QZModelComponentMotor");
        RefPtr<TestAssetObject> object = place(obstacle, false);
    }
    // Draining the pool lets the object and its motor be freed before the log is checked.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_TRUE(log.contains("[QZComponentMotor] deallocate"));
}
