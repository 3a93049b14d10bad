/*
 * Makes the trigger's body dynamic with no gravity, and turns its first fixture into a sensor.
 */
#include "objects/QZPObjectAssetTrigger.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

void QZPObjectAssetTrigger::createBody(QZPPhysicsWorld& world, bool placed)
{
    b2Body* body = createAssetBody(world, placed, b2_dynamicBody);
    if (!body) return;
    if (b2Fixture* fixture = body->GetFixtureList()) fixture->SetSensor(true);
    body->SetGravityScale(0);
}
