// The unit's contacts: damage, waking on a character's touch, and one-way
// platforms that let a partner pass from the open side until it leaves.
// Partners are recorded as objects (copies of one model pass or block on
// their own), each with a removal listener so a partner that goes away
// leaves the list.
#include "objects/QZPObjectAssetUnit.h"

#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelPolygon.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

using engine::CCPoint;

namespace {
constexpr float kHalfPi = 1.5707963f;

QZModelPolygon* shapeOf(const QZPObjectAsset* object)
{
    QZModelObjectAsset* model = object ? object->assetModel() : nullptr;
    return model ? model->collisionShape() : nullptr;
}
} // namespace

void QZPObjectAssetUnit::beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener)
{
    if (!other || !isVisible() || !other->isVisible()) return;
    if (other->state() == kObjectStateDying || other->state() == kObjectStateRemoved) return;
    const engine::RefPtr<QZPObjectAsset> self(this);
    QZPObjectAsset::beginContact(other, contact, fromListener);
    if (destroyType() != kDestroyNo || other->destroyType() != kDestroyNo) applyContactDamage(this, other);
    if ((other->typeFlags() & kObjectTypeCharacter) && body() && body()->GetType() == b2_staticBody &&
        wakeUpType() == kCollisionBasedWakeup)
        wakeUp();
    if (!collidesWithCharacter() || !fromListener) return;

    CCPoint normal;
    b2Body* b = body();
    // A sensor's contact has no manifold points and so no normal.
    if (contact && b && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Vec2 n = manifold.normal;
        if (contact->GetFixtureB()->GetBody() == b) n = -n;
        const b2Vec2 local = b->GetLocalVector(n);
        normal = CCPoint(local.x, local.y);
    }
    m_solid = isOneWayBlocked(other, normal);
    if (!m_solid) addPartner(other);
}

bool QZPObjectAssetUnit::isOneWayBlocked(const QZPObjectAsset* other, CCPoint normal) const
{
    const QZModelPolygon* own = shapeOf(this);
    if (!own || !shapeOf(other)) return true;
    const CCPoint way = own->oneWayCollisionVector();
    if (way.getLength() == 0) return true;
    if (normal.x == 0 && normal.y == 0) {
        const b2Body* partner = other->body();
        const b2Body* b = body();
        if (partner && b) {
            const b2Vec2 local = b->GetLocalVector(-partner->GetLinearVelocity());
            const float length = local.Length();
            if (length > 0) normal = CCPoint(local.x / length, local.y / length);
        }
    }
    const float alpha = std::atan2(way.y, way.x);
    const float theta = std::atan2(normal.y, normal.x);
    // Compared as they are, without wrapping around ±π.
    return !(theta > alpha + kHalfPi || theta < alpha - kHalfPi);
}

void QZPObjectAssetUnit::preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)oldManifold;
    if (!contact || !other) return;
    if (std::find(m_oneWayPartners.begin(), m_oneWayPartners.end(), other) != m_oneWayPartners.end())
        contact->SetEnabled(false);
    if ((isSpawner() || movesLinearly()) && other == getParent()) contact->SetEnabled(false);
}

void QZPObjectAssetUnit::endContact(QZPObjectAsset* other, b2Contact* contact)
{
    m_solid = true;
    if (contact) contact->SetEnabled(true);
    removePartner(other);
}

void QZPObjectAssetUnit::addPartner(QZPObjectAsset* other)
{
    m_oneWayPartners.push_back(other);
    other->addListener(kListenerRemoved, this,
                       [this](engine::CCObject*, QZPObjectAsset* partner, QZPObjectAsset*) { forgetPartner(partner); });
}

void QZPObjectAssetUnit::removePartner(QZPObjectAsset* other)
{
    auto it = std::find(m_oneWayPartners.begin(), m_oneWayPartners.end(), other);
    if (it == m_oneWayPartners.end()) return;
    m_oneWayPartners.erase(it);
    other->removeListener(this);
}

void QZPObjectAssetUnit::forgetPartner(QZPObjectAsset* other)
{
    // The partner empties its own listener list after this call.
    m_oneWayPartners.erase(std::remove(m_oneWayPartners.begin(), m_oneWayPartners.end(), other),
                           m_oneWayPartners.end());
}
