// The character's ground test: two diagonals crossing the bottom edge of
// its broad-phase box, cast into the world; the nearest object that is not
// a sensor, a hazard or the character itself is the ground.
#include "objects/QZPObjectAssetCharacter.h"

#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

namespace {

// Keeps the nearest fixture's object that can carry the character.
class QZPObjectAssetCharacterRaycastCallback : public b2RayCastCallback {
public:
    explicit QZPObjectAssetCharacterRaycastCallback(const QZPObjectAssetCharacter* character) : m_character(character) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        if (fixture->IsSensor()) return -1;
        auto* object = dynamic_cast<QZPObjectAsset*>(QZPBodyUserData::objectOf(fixture));
        if (!object || object == m_character) return -1;
        if (object->destroyType() == kDestroyCollision || object->destroyType() == kDestroyAllCollision) return -1;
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
    if (ground->isSolid() && ground->collidesWithCharacter() && ground->objectType() != kDecorationObjectType) {
        beginContact(ground.get(), nullptr, false);
        setOnGround(true);
    }
}
