#pragma once
// The game field's Box2D world with what belongs to it: the contact
// listener, an optional debug drawer, the changes that wait for the end of
// the step, and the objects whose bodies live in it.
//
// Box2D aborts when a body is created, destroyed, moved, retyped or switched
// on or off while the world is locked (inside a step or a contact callback).
// Every such change goes through this class: it runs at once when the world
// is free, and otherwise waits, in order, until the step has finished.
// Whoever goes first - the world or an object - takes the body off the other.

#include "objects/physics/QZPContactListener.h"

#include <box2d/b2_body.h>
#include <box2d/b2_draw.h>
#include <box2d/b2_world.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QZPObject;

class QZPPhysicsWorld {
public:
    explicit QZPPhysicsWorld(const b2Vec2& gravity);
    ~QZPPhysicsWorld();
    QZPPhysicsWorld(const QZPPhysicsWorld&) = delete;
    QZPPhysicsWorld& operator=(const QZPPhysicsWorld&) = delete;

    b2World& world() { return *m_world; }
    const b2World& world() const { return *m_world; }
    bool isLocked() const { return m_world->IsLocked(); }

    // One step, then the changes that waited for it.
    void step(float dt, int velocityIterations, int positionIterations);
    // Puts a new fixture of the same body in the place of `old` (the world
    // must be free). The objects `old` touched see no end and no new begin
    // while the new fixture touches them (see QZPContactListener).
    b2Fixture* replaceFixture(b2Fixture* old, const b2FixtureDef& def);
    const QZPContactListener& contactListener() const { return m_contactListener; }

    // Runs the change now, or after the step when the world is locked. A
    // change tied to a body is dropped when that body is destroyed first.
    // Answers whether it ran at once.
    bool whenUnlocked(b2Body* body, std::function<void(b2World&)> change);
    size_t pendingChanges() const { return m_pending.size(); }
    void runPendingChanges();

    // Null when the world is locked (logged): creating a body in a callback
    // would abort.
    b2Body* createBody(const b2BodyDef& def);
    // Clears the user data and destroys the body now or after the step.
    void destroyBody(b2Body* body);
    // The body-changing calls Box2D refuses while locked, made safe.
    void setTransform(b2Body* body, const b2Vec2& position, float angle);
    void setType(b2Body* body, b2BodyType type);
    void setEnabled(b2Body* body, bool enabled);
    // A joint is destroyed with its bodies; this is for joints dropped alone
    // (a waiting destruction is dropped when either body goes first).
    void destroyJoint(b2Joint* joint);

    // Objects holding a body of this world; the world takes it off them when
    // it goes first.
    void attach(QZPObject* object);
    void detach(QZPObject* object);
    bool isAttached(const QZPObject* object) const { return m_objects.count(const_cast<QZPObject*>(object)) != 0; }

    // Installed in the world; kept alive as long as the world.
    void setDebugDraw(std::unique_ptr<b2Draw> draw);
    b2Draw* debugDraw() const { return m_debugDraw.get(); }
    void drawDebugData();

private:
    struct Pending {
        b2Body* body;
        b2Body* otherBody; // a joint's second body; null for a body's own change
        std::function<void(b2World&)> change;
    };

    QZPContactListener m_contactListener;
    std::unique_ptr<b2Draw> m_debugDraw;
    std::unique_ptr<b2World> m_world;
    std::vector<Pending> m_pending;
    std::set<QZPObject*> m_objects;
};
