// The physics world: changes Box2D refuses while it steps wait for the end of
// the step, bodies go with whichever of world and object goes first, and a
// main fixture replaced by another is no new touch.
#include "tests/objects/support/ObjectFixture.h"
#include "model/catalogue/QZFixtureDefinition.h"
#include "model/catalogue/QZModelPolygon.h"
#include "objects/physics/QZPBodyUserData.h"
#include "tests/support/LogCapture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>

#include <cstdlib>
#include <functional>

using engine::CCPoint;
using testing_support::LogCapture;

namespace {

// An asset object that runs a test's code when a contact begins.
class ContactProbe : public TestAssetObject {
public:
    using TestAssetObject::TestAssetObject;
    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override
    {
        TestAssetObject::beginContact(other, contact, fromListener);
        ++begins;
        if (onBegin) onBegin(other);
    }
    void endContact(QZPObjectAsset* other, b2Contact* contact) override
    {
        TestAssetObject::endContact(other, contact);
        ++ends;
    }
    void preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* old) override
    {
        TestAssetObject::preSolve(other, contact, old);
        ++preSolves;
    }
    std::function<void(QZPObjectAsset*)> onBegin;
    int begins = 0;
    int ends = 0;
    int preSolves = 0;
};

class PhysicsWorldTest : public ObjectFixture {
protected:
    // A static ground box and a dynamic box resting on it: touching at once.
    void SetUp() override
    {
        ObjectFixture::SetUp();
        ground = makeProbe(CCPoint(0, 0), b2_staticBody, box(400, 40));
        faller = makeProbe(CCPoint(0, 39), b2_dynamicBody, box(40, 40));
    }
    engine::RefPtr<ContactProbe> makeProbe(CCPoint position, int type, const std::vector<CCPoint>& outline)
    {
        auto* model = placedUnit(outline);
        model->setPosition(position);
        engine::RefPtr<ContactProbe> probe(TestAssetObject::createAs<ContactProbe>(model));
        probe->setCollidesWithCharacter(true);
        probe->createAssetBody(*world, true, type);
        return probe;
    }
    engine::RefPtr<ContactProbe> ground;
    engine::RefPtr<ContactProbe> faller;
};

} // namespace

TEST_F(PhysicsWorldTest, ContactReachesFixtureAFirstThenB)
{
    std::vector<QZPObjectAsset*> order;
    ground->onBegin = [&](QZPObjectAsset*) { order.push_back(ground.get()); };
    faller->onBegin = [&](QZPObjectAsset*) { order.push_back(faller.get()); };
    world->step(1.0f / 60, 6, 6);
    ASSERT_EQ(order.size(), 2u);
    b2Contact* contact = world->world().GetContactList();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(static_cast<QZPObject*>(order[0]), QZPBodyUserData::objectOf(contact->GetFixtureA()));
    EXPECT_EQ(static_cast<QZPObject*>(order[1]), QZPBodyUserData::objectOf(contact->GetFixtureB()));
    EXPECT_GT(ground->preSolves, 0);
    EXPECT_EQ(ground->preSolves, faller->preSolves);
    faller->body()->SetTransform(b2Vec2(0, 50), 0);
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(ground->ends, 1);
    EXPECT_EQ(faller->ends, 1);
}

TEST_F(PhysicsWorldTest, FixtureWithoutObjectCallsNobody)
{
    QZPBodyUserData::clear(ground->body());
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(ground->begins + faller->begins + ground->preSolves + faller->preSolves, 0);
}

TEST_F(PhysicsWorldTest, ChangesInsideTheStepWaitForItsEnd)
{
    b2Body* extra = nullptr;
    LogCapture log;
    faller->onBegin = [&](QZPObjectAsset*) {
        EXPECT_TRUE(world->isLocked());
        b2BodyDef def;
        extra = world->createBody(def);
        world->setTransform(faller->body(), b2Vec2(10, 10), 1.0f);
        world->setType(faller->body(), b2_kinematicBody);
        world->setEnabled(ground->body(), false);
        EXPECT_EQ(world->pendingChanges(), 3u);
    };
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(extra, nullptr);
    EXPECT_TRUE(log.contains("no body made while the world steps"));
    EXPECT_EQ(world->pendingChanges(), 0u);
    EXPECT_EQ(faller->body()->GetPosition(), b2Vec2(10, 10));
    EXPECT_EQ(faller->body()->GetType(), b2_kinematicBody);
    EXPECT_FALSE(ground->body()->IsEnabled());
    EXPECT_EQ(ground->physicsAABB(), engine::CCRect()); // no proxy to ask
}

TEST_F(PhysicsWorldTest, ObjectFreedInsideTheStepLeavesItsBodyUntilTheEnd)
{
    faller->onBegin = [&](QZPObjectAsset*) { faller.reset(); };
    world->step(1.0f / 60, 6, 6); // the listener held the object through both calls
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(world->world().GetBodyCount(), 1);
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(ground->begins, 1);
}

TEST_F(PhysicsWorldTest, QueuedChangesOfADestroyedBodyAreDropped)
{
    faller->onBegin = [&](QZPObjectAsset*) {
        world->setTransform(faller->body(), b2Vec2(10, 10), 0);
        world->destroyBody(faller->body());
        EXPECT_EQ(world->pendingChanges(), 1u);
    };
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(world->world().GetBodyCount(), 1);
}

TEST_F(PhysicsWorldTest, JointDroppedInsideTheStepGoesAfterItUnlessABodyWentFirst)
{
    // A wheel far away on two joints with the ground; the faller's contact
    // gives the callbacks.
    engine::RefPtr<ContactProbe> wheel = makeProbe(CCPoint(4000, 0), b2_dynamicBody, box(20, 20));
    b2RevoluteJointDef def;
    def.Initialize(ground->body(), wheel->body(), wheel->body()->GetPosition());
    b2Joint* kept = world->world().CreateJoint(&def);
    b2Joint* orphan = world->world().CreateJoint(&def);
    faller->onBegin = [&](QZPObjectAsset*) {
        world->destroyJoint(kept);
        EXPECT_EQ(world->world().GetJointCount(), 2);
    };
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(world->world().GetJointCount(), 1);

    faller->body()->SetTransform(b2Vec2(0, 50), 0); // part, then touch again
    world->step(1.0f / 60, 6, 6);
    faller->body()->SetTransform(b2Vec2(0, 1.95f), 0);
    faller->onBegin = [&](QZPObjectAsset*) {
        world->destroyJoint(orphan);
        wheel->destroyBody(); // takes the joint with it
    };
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(world->world().GetJointCount(), 0);
    EXPECT_EQ(world->pendingChanges(), 0u);
    EXPECT_FALSE(world->isAttached(wheel.get()));
}

TEST_F(PhysicsWorldTest, WorldGoingFirstTakesTheBodiesOffItsObjects)
{
    EXPECT_TRUE(world->isAttached(ground.get()));
    world.reset();
    EXPECT_EQ(ground->body(), nullptr);
    EXPECT_EQ(faller->physicsWorld(), nullptr);
    ground->update(0); // nothing left to touch
}

TEST_F(PhysicsWorldTest, ObjectGoingFirstDestroysItsBody)
{
    faller.reset();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(world->world().GetBodyCount(), 1);
}

// Box2D aborts on a body destroyed while the world is locked; through the
// physics world the same request waits for the step, logs nothing fatal and
// the program goes on.
using PhysicsWorldDeathTest = PhysicsWorldTest;

TEST_F(PhysicsWorldDeathTest, DestroyInsideAContactAbortsInBox2DButWaitsHere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            faller->onBegin = [&](QZPObjectAsset*) { world->world().DestroyBody(ground->body()); };
            world->step(1.0f / 60, 6, 6);
        },
        "IsLocked");
    EXPECT_EXIT(
        {
            faller->onBegin = [&](QZPObjectAsset*) {
                world->destroyBody(ground->body());
                b2BodyDef def;
                world->createBody(def);
            };
            world->step(1.0f / 60, 6, 6);
            // Straight out: the leak check at exit would see the fixture still standing.
            std::_Exit(world->world().GetBodyCount() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "no body made while the world steps");
}

TEST_F(PhysicsWorldDeathTest, CollinearOutlineAbortsInBox2DButGivesNoBodyHere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const b2Vec2 line[3] = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_DEATH(
        {
            b2PolygonShape shape;
            shape.Set(line, 3);
        },
        "");
    EXPECT_EXIT(
        {
            auto* model = placedUnit({{0, 0}, {20, 0}, {40, 0}});
            engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
            object->createBody(*world, true);
            std::_Exit(object->body() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "its collision shape gives no body");
}

// The faller swaps its main fixture while resting on the ground (solid or a
// sensor, as a trigger is): a new shape that still touches brings no end and
// no second begin; one that no longer touches brings the end after the step.
struct SwapCase {
    const char* name;
    bool sensorGround;
    float width, height; // the new shape, centred where the old one was
    int ends;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class FixtureSwapTest : public PhysicsWorldTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(FixtureSwapTest, ASwappedMainFixtureIsNoNewTouch)
{
    const SwapCase& c = GetParam();
    ground->mainFixture()->SetSensor(c.sensorGround);
    faller->body()->SetGravityScale(0);
    world->step(1.0f / 60, 6, 6);
    ASSERT_EQ(ground->begins, 1);
    ASSERT_EQ(faller->begins, 1);

    const int holder = 0;
    const QZFixtureDefinition shape = placedUnit(box(c.width, c.height))->collisionShape()->createFixtureDef(1, 1);
    ASSERT_TRUE(faller->swapMainFixture(shape, &holder));
    EXPECT_EQ(ground->ends + faller->ends, 0) << "the old fixture's end is no end of the touch";
    world->step(1.0f / 60, 6, 6);
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(ground->begins, 1);
    EXPECT_EQ(faller->begins, 1);
    EXPECT_EQ(ground->ends, c.ends);
    EXPECT_EQ(faller->ends, c.ends);
    EXPECT_EQ(world->contactListener().carriedContacts(), 0u);

    // A touch that goes on after the swap ends as any other.
    faller->body()->SetTransform(b2Vec2(0, 50), 0);
    world->step(1.0f / 60, 6, 6);
    EXPECT_EQ(ground->ends, 1);
    EXPECT_EQ(faller->ends, 1);
}

const SwapCase kSwapCases[] = {
    {"WiderStillTouching", false, 60, 40, 0},
    {"WiderStillInsideATrigger", true, 60, 40, 0},
    {"SmallerNoLongerTouching", false, 10, 10, 1},
    {"SmallerOutOfATrigger", true, 10, 10, 1},
};

INSTANTIATE_TEST_SUITE_P(Shapes, FixtureSwapTest, ::testing::ValuesIn(kSwapCases),
                         [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });
