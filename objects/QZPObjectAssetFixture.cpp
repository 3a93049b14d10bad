// The main fixture of an asset object and its swaps: behaviour components
// put a shape of their own in place of it for a while (a slide, a jump, a
// move) and the asset's shape back afterwards. Box2D keeps the newest
// fixture first in a body's list, so "the first fixture" names another one
// after every swap; the object therefore remembers its main fixture itself.
#include "engine/base/Log.h"
#include "model/catalogue/QZFixtureDefinition.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelPolygon.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

void QZPObjectAsset::applyFixtureDefaults(b2FixtureDef& def) const
{
    def.density = 0.1f;
    def.friction = settings()->friction();
    def.restitution = settings()->restitution();
    def.userData.pointer = QZPBodyUserData::encode(const_cast<QZPObjectAsset*>(this));
    if (!m_collidesWithCharacter) def.isSensor = true;
}

b2Fixture* QZPObjectAsset::mainFixture() const
{
    b2Body* b = body();
    if (!b || !m_mainFixture) return nullptr;
    // Only a fixture still on the body counts (compared, never dereferenced before).
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (f == m_mainFixture) return f;
    return nullptr;
}

void QZPObjectAsset::setMainFixture(b2Fixture* fixture)
{
    m_mainFixture = fixture;
    m_mainFixtureHolder = nullptr;
}

bool QZPObjectAsset::replaceMainFixture(const b2FixtureDef& shapeDefinition)
{
    b2Body* b = body();
    if (!b || !shapeDefinition.shape) return false;
    if (b->GetWorld()->IsLocked()) {
        // Box2D aborts on fixture changes inside the step.
        debugLog("[QZPObjectAsset] - object %d: no fixture swap while the world steps", getTag());
        return false;
    }
    // Without a known main fixture there is nothing to take the filter and
    // the rest from: a fixture made without them would, for one, let
    // characters collide with each other.
    b2Fixture* old = mainFixture();
    if (!old) return false;
    b2FixtureDef def;
    def.shape = shapeDefinition.shape;
    def.filter = old->GetFilterData();
    def.isSensor = old->IsSensor();
    def.density = old->GetDensity();
    def.friction = old->GetFriction();
    def.restitution = old->GetRestitution();
    def.restitutionThreshold = old->GetRestitutionThreshold();
    def.userData.pointer = QZPBodyUserData::encode(this);
    // Through the world when there is one: a swap is no new touch for what the old fixture touched.
    if (QZPPhysicsWorld* world = physicsWorld()) {
        m_mainFixture = world->replaceFixture(old, def);
    } else {
        b->DestroyFixture(old);
        m_mainFixture = b->CreateFixture(&def);
    }
    return true;
}

bool QZPObjectAsset::swapMainFixture(const QZFixtureDefinition& definition, const void* holder)
{
    if (!definition.hasShape() || !replaceMainFixture(definition.def)) return false;
    m_mainFixtureHolder = holder;
    return true;
}

bool QZPObjectAsset::restoreMainFixture(const void* holder)
{
    if (!holder || holder != m_mainFixtureHolder) return false;
    b2Body* b = body();
    if (!b || b->GetWorld()->IsLocked()) return false;
    m_mainFixtureHolder = nullptr;
    QZModelPolygon* shape = m_model ? m_model->collisionShape() : nullptr;
    if (shape && !shape->isEmpty()) {
        const QZFixtureDefinition own = shape->createFixtureDef(getScaleX(), getScaleY());
        if (own.hasShape()) return replaceMainFixture(own.def);
    }
    // No shape of its own at this scale: the holder's fixture goes all the same.
    if (b2Fixture* swapped = mainFixture()) b->DestroyFixture(swapped);
    m_mainFixture = nullptr;
    return true;
}
