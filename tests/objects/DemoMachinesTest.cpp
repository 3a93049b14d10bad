// The demo's section of moving parts, built into a real Box2D world through
// the asset objects: every outline gives a body, the linkers become joints,
// and a few seconds of simulation keep the crates on the ground and turn the
// motor-driven bar.
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelLinker.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/ProjectSteps.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include <map>

using engine::RefPtr;

namespace {

// Helpers that load the bundled demo project into the fixture's store and find one of its level
// sections by name.
class DemoMachinesTest : public ObjectFixture {
protected:
    bool loadDemo() { return testing_support::loadProject(store(), testing_support::demoData()); }
    QZModelLevelSection* section(const std::string& name) { return testing_support::levelSection(store(), name); }
};

} // namespace

TEST_F(DemoMachinesTest, MovingPartsBuildAndRun)
{
    ASSERT_TRUE(loadDemo());
    QZModelLevelSection* machines = section("Machines");
    ASSERT_NE(machines, nullptr);
    QZPGameplaySettings::instance()->setVelocityScale(1);
    // Gravity of 20 downward is what the crates must settle under during the three simulated
    // seconds.
    world->world().SetGravity(b2Vec2(0, -20));

    // Keyed by the model, so the linkers' objectA and objectB find the bodies built for them; at()
    // throws if a linker names an object that is not a unit of this section.
    std::map<QZModel*, RefPtr<TestAssetObject>> objects;
    for (QZModelObject* child : machines->children()) {
        auto* unit = dynamic_cast<QZModelObjectAssetUnit*>(child);
        if (!unit) continue;
        RefPtr<TestAssetObject> object(TestAssetObject::create(unit));
        object->setCollidesWithCharacter(true);
        // Units moving by physics get dynamic bodies; the rest are kinematic and move linearly at
        // their linear velocity, and those with zero velocity are turned static once their body
        // exists.
        const bool dynamicBody = unit->movementType() == "kMovementPhysics";
        object->setMovesLinearly(!dynamicBody);
        object->setVelocity(unit->linearVelocity());
        object->setAwake(true);
        object->createAssetBody(*world, true, dynamicBody ? b2_dynamicBody : b2_kinematicBody);
        ASSERT_NE(object->body(), nullptr) << unit->name();
        if (!dynamicBody && unit->linearVelocity() == engine::CCPoint()) object->body()->SetType(b2_staticBody);
        objects[unit] = object;
    }

    b2RevoluteJoint* motor = nullptr;
    int joints = 0;
    for (QZModelLinker* linker : machines->childLinkers()) {
        b2Body* a = objects.at(linker->objectA())->body();
        b2Body* b = objects.at(linker->objectB())->body();
        b2RevoluteJointDef def;
        // Each linker becomes a revolute joint pinned at body b's position; only a linker with
        // nonzero speed drives a motor, turning against its speed's sign, and the last such joint
        // is kept for the check.
        def.Initialize(a, b, b->GetPosition());
        def.maxMotorTorque = linker->torque();
        def.enableMotor = linker->speed() != 0;
        def.motorSpeed = -linker->speed();
        auto* joint = static_cast<b2RevoluteJoint*>(world->world().CreateJoint(&def));
        if (def.enableMotor) motor = joint;
        ++joints;
    }
    EXPECT_EQ(joints, 2);
    ASSERT_NE(motor, nullptr);

    // 180 frames of 1/60 s make three seconds, so a motor holding its speed turns by about speed
    // times 3: at 2 rad/s that is 6 rad, give or take 0.3.
    for (int frame = 0; frame < 180; ++frame) {
        world->step(1.0f / 60, 6, 6);
        for (auto& [model, object] : objects) object->update(1.0f / 60);
    }
    EXPECT_NEAR(motor->GetJointAngle(), motor->GetMotorSpeed() * 3.0f, 0.3f);
    for (auto& [model, object] : objects) {
        if (model->name() == "Crate") {
            EXPECT_GT(object->getPositionY(), 64.0f);
        }
        if (model->name() == "Drifter") {
            EXPECT_LT(object->getPositionX(), 2050.0f);
        }
    }
}
