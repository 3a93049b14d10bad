// The character's ground test: two diagonals crossing the bottom edge of
// its broad-phase box, cast into the world; the nearest object that is not
// a sensor, a hazard or the character itself is the ground. Also how what a
// character stands on carries it by its contacts, which carries a defeated
// one on as it carried the living one.
#include "objects/QZPObjectAssetCharacter.h"

#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

namespace {

// A contact's normal within 60 degrees of straight up against gravity holds
// the character up; a steeper one is a wall.
constexpr float kMinSupport = 0.5f;

// Hazards are never ground: a ray passes them, and they carry no one.
bool isHazard(const QZPObjectAsset* object)
{
    return object->destroyType() == kDestroyCollision || object->destroyType() == kDestroyAllCollision;
}

// Whether a found object holds the character up.
bool carries(const QZPObjectAsset* ground, const QZPObjectAsset* character)
{
    return ground->isSolid() && ground->collidesWithCharacter() && ground->objectType() != kDecorationObjectType &&
           ground != character;
}

// Keeps the nearest fixture's object that can carry the character.
class QZPObjectAssetCharacterRaycastCallback : public b2RayCastCallback {
public:
    explicit QZPObjectAssetCharacterRaycastCallback(const QZPObjectAssetCharacter* character) : m_character(character) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        if (fixture->IsSensor()) return -1;
        auto* object = dynamic_cast<QZPObjectAsset*>(QZPBodyUserData::objectOf(fixture));
        if (!object || object == m_character || isHazard(object)) return -1;
        hit = object;
        return fraction;
    }

    QZPObjectAsset* hit = nullptr;

private:
    const QZPObjectAssetCharacter* m_character;
};

// Box2D refuses rays of zero length.
bool castable(const b2Vec2& a, const b2Vec2& b)
{
    return a.IsValid() && b.IsValid() && (b - a).LengthSquared() > 0;
}

} // namespace

void QZPObjectAssetCharacter::testGround()
{
    b2Body* b = body();
    if (!b || !b->IsEnabled()) return;
    if (m_flags & kFlagJumpImpulse) {
        m_flags &= ~kFlagOnGround;
        return;
    }
    const b2Fixture* fixture = b->GetFixtureList();
    QZPPhysicsWorld* world = physicsWorld();
    if (!fixture || !world) {
        setOnGround(false);
        return;
    }
    const b2AABB& box = fixture->GetAABB(0);
    const float d = settings()->jumpGroundThreshold();
    QZPObjectAssetCharacterRaycastCallback callback(this);
    const b2Vec2 a1(box.lowerBound.x, box.lowerBound.y + d), a2(box.upperBound.x, box.lowerBound.y - d);
    if (castable(a1, a2)) world->world().RayCast(&callback, a1, a2);
    if (!callback.hit) {
        const b2Vec2 b1(box.upperBound.x, box.lowerBound.y + d), b2(box.lowerBound.x, box.lowerBound.y - d);
        if (castable(b1, b2)) world->world().RayCast(&callback, b1, b2);
    }
    if (!callback.hit) {
        setOnGround(false);
        return;
    }
    const engine::RefPtr<QZPObjectAsset> ground(callback.hit);
    ground->beginContact(this, nullptr, false);
    if (carries(ground.get(), this)) {
        beginContact(ground.get(), nullptr, false);
        setOnGround(true);
    }
}

void QZPObjectAssetCharacter::carriedMotion(b2Vec2& velocity, float& spin) const
{
    velocity = b2Vec2_zero;
    spin = 0;
    b2Body* b = body();
    QZPPhysicsWorld* world = physicsWorld();
    if (!b || !world) return;
    // Without gravity nothing is under the character.
    const b2Vec2 gravity = world->world().GetGravity();
    const float g = gravity.Length();
    if (!(g > 0)) return;
    const b2Vec2 up = (-1.0f / g) * gravity;
    float best = kMinSupport;
    for (b2ContactEdge* edge = b->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching() || !contact->IsEnabled() || contact->GetManifold()->pointCount <= 0) continue;
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* other = a->GetBody() == b ? contact->GetFixtureB() : a;
        if (a->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
        const auto* object = dynamic_cast<const QZPObjectAsset*>(QZPBodyUserData::objectOf(other));
        if (!object || isHazard(object) || !carries(object, this)) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // The normal points from A to B: from the ground to the character, it points up.
        const b2Vec2 normal = other == a ? manifold.normal : -manifold.normal;
        const float support = b2Dot(normal, up);
        if (!(support > best)) continue;
        const int32 n = contact->GetManifold()->pointCount;
        b2Vec2 point = b2Vec2_zero;
        for (int32 i = 0; i < n; ++i) point += manifold.points[i];
        point *= 1.0f / static_cast<float>(n);
        const b2Vec2 v = edge->other->GetLinearVelocityFromWorldPoint(point);
        if (!v.IsValid() || !normal.IsValid()) continue;
        best = support;
        // The ground always pushes along its normal; along its surface only
        // through friction: a platform sliding under a frictionless contact
        // leaves the character where it is.
        const b2Vec2 pushed = b2Dot(v, normal) * normal;
        const bool grips = contact->GetFriction() > 0;
        velocity = grips ? v : pushed;
        spin = grips ? edge->other->GetAngularVelocity() : 0.0f;
    }
}
