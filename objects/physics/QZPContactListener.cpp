/*
 * Forwards Box2D contact events to both asset objects of a contact, each kept referenced across
 * both calls. For a replaced fixture, carryContactsOf records its touching pairs and sets
 * m_replaced so their EndContact is swallowed; beforeStep moves the records into m_awaited,
 * BeginContact consumes a matching pair instead of calling the objects, and afterStep ends every
 * pair still awaited. The calls go carryContactsOf before the fixture is destroyed, endCarrying
 * after, then beforeStep and afterStep around the next step.
 */
#include "objects/physics/QZPContactListener.h"

#include "objects/QZPObjectAsset.h"
#include "engine/base/RefPtr.h"
#include "objects/physics/QZPBodyUserData.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

namespace {

// The two asset objects of a contact, or false when either fixture has none.
bool objectsOf(b2Contact* contact, QZPObjectAsset*& a, QZPObjectAsset*& b)
{
    // The dynamic_cast yields null for objects that are not assets, so such contacts are ignored
    // like ones without user data.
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

QZPContactListener::QZPContactListener() = default;
QZPContactListener::~QZPContactListener() = default;

void QZPContactListener::BeginContact(b2Contact* contact)
{
    QZPObjectAsset* a;
    QZPObjectAsset* b;
    // A pair carried across a fixture swap begins silently, once: continues removes it from the
    // awaited list.
    if (!objectsOf(contact, a, b) || continues(a, b)) return;
    const Hold hold(a, b);
    a->beginContact(b, contact, true);
    b->beginContact(a, contact, true);
}

void QZPContactListener::EndContact(b2Contact* contact)
{
    // Checked before looking up the objects: the replaced fixture's contacts end with no call
    // while it is destroyed, since carryContactsOf recorded their pairs.
    if (m_replaced && (contact->GetFixtureA() == m_replaced || contact->GetFixtureB() == m_replaced)) return;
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

void QZPContactListener::carryContactsOf(b2Fixture* replaced)
{
    m_replaced = replaced;
    if (!replaced) return;
    // Only contacts that touch and involve this fixture are kept; other fixtures of the same body
    // keep their normal events.
    for (b2ContactEdge* edge = replaced->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching() || (contact->GetFixtureA() != replaced && contact->GetFixtureB() != replaced))
            continue;
        QZPObjectAsset* a;
        QZPObjectAsset* b;
        // The pair holds references, so both objects outlive the swap until the pair is consumed,
        // ended or forgotten.
        if (objectsOf(contact, a, b)) m_recorded.emplace_back(a, b);
    }
}

bool QZPContactListener::continues(QZPObjectAsset* a, QZPObjectAsset* b)
{
    // Order is ignored, since the new fixture may be A or B in its new contact.
    const auto found = std::find_if(m_awaited.begin(), m_awaited.end(), [a, b](const Pair& pair) {
        return (pair.first.get() == a && pair.second.get() == b) || (pair.first.get() == b && pair.second.get() == a);
    });
    if (found == m_awaited.end()) return false;
    // Only the first match is erased, so two recorded pairs of the same objects excuse two begins.
    m_awaited.erase(found);
    return true;
}

void QZPContactListener::beforeStep()
{
    // Records from any swaps since the last step become the pairs this step may continue;
    // m_recorded is emptied for the next swap.
    m_awaited.insert(m_awaited.end(), m_recorded.begin(), m_recorded.end());
    m_recorded.clear();
}

void QZPContactListener::afterStep()
{
    // The pairs the new fixtures did not touch: their touch has ended.
    std::vector<Pair> ended;
    // Swapping leaves m_awaited empty for the next step before any handler runs.
    ended.swap(m_awaited);
    for (const Pair& pair : ended) {
        // A pair whose object has lost its body gets no end call; the other handlers get a null
        // contact.
        if (!pair.first->body() || !pair.second->body()) continue;
        pair.first->endContact(pair.second.get(), nullptr);
        pair.second->endContact(pair.first.get(), nullptr);
    }
}

void QZPContactListener::forgetCarried()
{
    // Also drops the held references, which may free the objects.
    m_replaced = nullptr;
    m_recorded.clear();
    m_awaited.clear();
}
