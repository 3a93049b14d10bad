/*
 * Places a 40 by 20 unit at (100, 60) and checks that its collidable body is static at the
 * matching world point, and that a step and an update leave the node in place.
 */
#include "tests/objects/support/ObjectFixture.h"

#include <box2d/b2_body.h>

TEST_F(ObjectFixture, PlacedObstacleGetsAStaticBodyThatFollowsItsNode)
{
    auto* model = placedUnit(box(40, 20));
    model->setPosition(engine::CCPoint(100, 60));
    engine::RefPtr<TestAssetObject> object(TestAssetObject::create(model));
    object->setCollidesWithCharacter(true);
    object->createBody(*world, true);
    ASSERT_NE(object->body(), nullptr);
    EXPECT_EQ(object->body()->GetType(), b2_staticBody);
    // The node's 100 and 60 become 5 and 3 on the body, a ratio of 20 to 1.
    EXPECT_FLOAT_EQ(object->body()->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(object->body()->GetPosition().y, 3.0f);
    world->step(1.0f / 60, 6, 6);
    object->update(0);
    EXPECT_FLOAT_EQ(object->getPositionX(), 100.0f);
}
