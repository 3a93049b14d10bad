#pragma once
// The world's contact listener: tells the two runtime objects of a contact
// about each other, fixture A's object first. A contact where either fixture
// carries no object calls nobody. Runs inside the step: the handlers only
// request changes (pending states, kill requests).

#include <box2d/b2_world_callbacks.h>

class QZPContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};
