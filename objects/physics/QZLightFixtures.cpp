/*
 * Implements the light's two Box2D callbacks. The query always returns true so Box2D visits the
 * whole area; the ray cast returns -1 for non-casters and sensors so the ray passes them.
 */
#include "objects/physics/QZLightFixtures.h"

#include "objects/QZPObject.h"
#include "objects/physics/QZPBodyUserData.h"

bool QZLightFixturesQueryCallback::ReportFixture(b2Fixture* fixture)
{
    QZPObject* object = QZPBodyUserData::objectOf(fixture);
    // Fixtures past the limit are dropped while the query keeps running.
    if (object && object->castsShadow() && m_fixtures.size() < m_limit) m_fixtures.push_back(fixture);
    return true;
}

float QZLightFixturesRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& hitPoint, const b2Vec2& /*normal*/,
                                                    float fraction)
{
    QZPObject* object = QZPBodyUserData::objectOf(fixture);
    if (!object || !object->castsShadow() || fixture->IsSensor()) return -1;
    hit = true;
    point = hitPoint;
    return fraction; // clip the ray: the nearest caster is reported last
}
