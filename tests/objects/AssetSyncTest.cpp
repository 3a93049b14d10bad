// The per-frame sync of node and body: the body drives the node (metres x 20,
// angle negated in degrees), a node driven by its parent drives the body,
// linear movers get their velocity, sleeping holds them, kill requests land.
#include "tests/objects/support/ObjectFixture.h"

#include "engine/scene/CCNode.h"

#include <box2d/b2_body.h>

using engine::CCPoint;

namespace {

// SetUp turns off gravity and sets the velocity scale to 1, so a body moves only by what each test
// sets.
class AssetSyncTest : public ObjectFixture {
protected:
    // A dynamic box without gravity's pull unless asked.
    engine::RefPtr<TestAssetObject> dynamicBox(CCPoint position)
    {
        auto* model = placedUnit(box(40, 40));
        model->setPosition(position);
        engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
        object->setCollidesWithCharacter(true);
        // A dynamic body that collides with the character, so it is a solid body rather than a
        // sensor.
        object->createAssetBody(*world, true, b2_dynamicBody);
        return object;
    }
    void SetUp() override
    {
        ObjectFixture::SetUp();
        world->world().SetGravity(b2Vec2(0, 0));
        QZPGameplaySettings::instance()->setVelocityScale(1);
    }
};

} // namespace

TEST_F(AssetSyncTest, BodyDrivesTheNode)
{
    auto object = dynamicBox(CCPoint(100, 200));
    ASSERT_NE(object->body(), nullptr);
    // A freshly made dynamic body is expected to be awake.
    EXPECT_TRUE(object->body()->IsAwake());
    // At 20 pixels to a metre, the body's (7, -2) metres should put the node at (140, -40). An
    // angle of 0.5 radians should give a rotation of about -28.65 degrees.
    object->body()->SetTransform(b2Vec2(7, -2), 0.5f);
    object->update(1.0f / 60);
    EXPECT_FLOAT_EQ(object->getPositionX(), 140.0f);
    EXPECT_FLOAT_EQ(object->getPositionY(), -40.0f);
    EXPECT_NEAR(object->getRotation(), -0.5f * 57.29578f, 1e-4);
}

TEST_F(AssetSyncTest, ParentDrivesTheBody)
{
    engine::RefPtr<engine::CCNode> layer(engine::CCNode::create());
    engine::RefPtr<engine::CCNode> holder(engine::CCNode::create());
    layer->setPosition(-1000, 0); // the layer's own scroll does not count
    holder->setPosition(200, 100);
    holder->setRotation(30);
    layer->addChild(holder.get());
    auto object = dynamicBox(CCPoint(20, 0));
    holder->addChild(object.get());
    object->setLayer(layer.get());
    object->setDrivenByParent(true);
    object->update(1.0f / 60);

    // Subtracting the layer's position cancels its -1000 scroll, leaving the holder's transform
    // applied to the node's (20, 0). The 0.05 factor converts pixels to metres.
    const CCPoint expected = holder->convertToWorldSpace(CCPoint(20, 0)) - layer->getPosition();
    EXPECT_NEAR(object->body()->GetPosition().x, expected.x * 0.05f, 1e-4);
    EXPECT_NEAR(object->body()->GetPosition().y, expected.y * 0.05f, 1e-4);
    EXPECT_NEAR(object->body()->GetAngle(), -30 * 0.017453292f, 1e-5);
    EXPECT_FLOAT_EQ(object->getPositionX(), 20.0f); // the node keeps its own place
}

TEST_F(AssetSyncTest, LinearMoverTurnsItsVelocityWithTheNode)
{
    auto object = dynamicBox(CCPoint(0, 0));
    object->setMovesLinearly(true);
    object->setVelocity(CCPoint(2, 0));
    object->setAngularSpeed(64);
    object->setAwake(true);
    object->setRotation(90); // clockwise: the velocity points down
    // The body's angle is set to match the node's 90-degree clockwise rotation, so the velocity is
    // turned by the same angle.
    object->body()->SetTransform(object->body()->GetPosition(), -90 * 0.017453292f);
    object->update(0.5f);
    const b2Vec2 v = object->body()->GetLinearVelocity();
    EXPECT_NEAR(v.x, 0, 1e-5);
    // The velocity (2, 0) turned 90 degrees clockwise is (0, -2), so y = -2 × 0.05 × 32 = -3.2.
    // The angular speed of 64 gives 2, and the distance travelled is 2 × 0.5 × 32 = 32.
    EXPECT_NEAR(v.y, -2 * 0.05f * 32, 1e-5);
    EXPECT_FLOAT_EQ(object->body()->GetAngularVelocity(), 2.0f);
    EXPECT_FLOAT_EQ(object->travelled(), 2 * 0.5f * 32);
}

TEST_F(AssetSyncTest, SleepingAfterTheSleepDistanceHoldsTheBody)
{
    auto object = dynamicBox(CCPoint(0, 0));
    object->setMovesLinearly(true);
    object->setVelocity(CCPoint(1, 0));
    object->setAwake(true);
    object->setSleepType(kDistanceBasedSleep);
    object->update(1.0f / 60); // travelled > 0 = the base sleep distance
    EXPECT_FALSE(object->isAsleep());
    object->update(1.0f / 60);
    EXPECT_TRUE(object->isAsleep());
    // Once the object is asleep, any velocity pushed onto the body is zeroed at the next update.
    object->body()->SetLinearVelocity(b2Vec2(3, 3));
    object->body()->SetAngularVelocity(1);
    object->update(1.0f / 60);
    EXPECT_EQ(object->body()->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(object->body()->GetAngularVelocity(), 0.0f);
}

TEST_F(AssetSyncTest, VelocityScaleDragsMovingBodies)
{
    QZPGameplaySettings::instance()->setVelocityScale(0.5f);
    auto object = dynamicBox(CCPoint(0, 0));
    object->body()->SetLinearVelocity(b2Vec2(4, -2));
    object->update(1.0f / 60);
    // A velocity scale of 0.5 halves (4, -2) to (2, -1) in a single update.
    EXPECT_EQ(object->body()->GetLinearVelocity(), b2Vec2(2, -1));
}

TEST_F(AssetSyncTest, KillRequestBecomesDyingAtTheNextUpdate)
{
    auto object = dynamicBox(CCPoint(0, 0));
    object->requestKill();
    // A kill request does not change the state at once; it is applied at the next update, even one
    // with a zero time step.
    EXPECT_EQ(object->state(), kObjectStateNormal);
    object->update(0);
    EXPECT_EQ(object->state(), kObjectStateDying);
    EXPECT_FALSE(object->isKillRequested());
}

TEST_F(AssetSyncTest, ScaleZeroObjectStillUpdatesItsNode)
{
    auto* model = placedUnit(box(40, 40));
    model->setScale(CCPoint(0, 1));
    engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
    object->createBody(*world, true);
    // Even though a zero x scale leaves the object without a body, its pending state must still be
    // applied by update.
    object->setPendingState(kObjectStateActive);
    object->update(0);
    EXPECT_EQ(object->body(), nullptr);
    EXPECT_EQ(object->state(), kObjectStateActive);
}
