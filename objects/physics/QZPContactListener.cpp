#include "objects/physics/QZPContactListener.h"

#include "objects/QZPObjectAsset.h"
#include "engine/base/RefPtr.h"
#include "objects/physics/QZPBodyUserData.h"

#include <box2d/b2_contact.h>

namespace {

// The two asset objects of a contact, or false when either fixture has none.
bool objectsOf(b2Contact* contact, QZPObjectAsset*& a, QZPObjectAsset*& b)
{
    a = dynamic_cast<QZPObjectAsset*>(QZPBodyUserData::objectOf(contact->GetFixtureA()));
    b = dynamic_cast<QZPObjectAsset*>(QZPBodyUserData::objectOf(contact->GetFixtureB()));
    return a && b;
}

// Both objects stay alive through both calls, whatever the first handler does.
struct Hold {
    Hold(QZPObjectAsset* a, QZPObjectAsset* b) : first(a), second(b) {}
    engine::RefPtr<QZPObjectAsset> first;
    engine::RefPtr<QZPObjectAsset> second;
};

} // namespace

void QZPContactListener::BeginContact(b2Contact* contact)
{
    QZPObjectAsset* a;
    QZPObjectAsset* b;
    if (!objectsOf(contact, a, b)) return;
    const Hold hold(a, b);
    a->beginContact(b, contact, true);
    b->beginContact(a, contact, true);
}

void QZPContactListener::EndContact(b2Contact* contact)
{
    QZPObjectAsset* a;
    QZPObjectAsset* b;
    if (!objectsOf(contact, a, b)) return;
    const Hold hold(a, b);
    a->endContact(b, contact);
    b->endContact(a, contact);
}

void QZPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    QZPObjectAsset* a;
    QZPObjectAsset* b;
    if (!objectsOf(contact, a, b)) return;
    const Hold hold(a, b);
    a->preSolve(b, contact, oldManifold);
    b->preSolve(a, contact, oldManifold);
}
