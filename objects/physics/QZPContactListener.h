#pragma once
// The world's contact listener: tells the two runtime objects of a contact
// about each other, fixture A's object first. A contact where either fixture
// carries no object calls nobody. Runs inside the step: the handlers only
// request changes (pending states, kill requests).
//
// A fixture replaced by another of the same object (a component swapping
// the body's shape) is no touch: Box2D ends its contacts and begins them
// again for the new fixture at the next step, which a gate would count as a
// second pass and a trigger as a new entry. Its touching contacts therefore
// end without a call, the new fixture's contacts with the same objects at
// the next step begin without one, and the objects it no longer touches
// after that step get their end then.

#include "engine/base/RefPtr.h"

#include <box2d/b2_world_callbacks.h>

#include <utility>
#include <vector>

class QZPObjectAsset;
class b2Fixture;

class QZPContactListener : public b2ContactListener {
public:
    QZPContactListener();
    ~QZPContactListener() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Around the destruction of a fixture that another of its object replaces.
    void carryContactsOf(b2Fixture* replaced);
    void endCarrying() { m_replaced = nullptr; }
    // Around each step of the world.
    void beforeStep();
    void afterStep();
    // Lets go of the objects held for carried contacts.
    void forgetCarried();
    size_t carriedContacts() const { return m_recorded.size() + m_awaited.size(); }

private:
    using Pair = std::pair<engine::RefPtr<QZPObjectAsset>, engine::RefPtr<QZPObjectAsset>>;
    // Whether a carried pair of these objects awaited this step (and takes it).
    bool continues(QZPObjectAsset* a, QZPObjectAsset* b);

    b2Fixture* m_replaced = nullptr;
    std::vector<Pair> m_recorded; // since the last step
    std::vector<Pair> m_awaited;  // by the step running
};
