/*
 * Wraps a b2World so that body and joint changes asked for while it is locked are queued and run
 * once the step ends. step brackets Box2D's Step with the contact listener's beforeStep and
 * afterStep, then drains the queue. destroyBody and destroyJoint drop queued entries that name a
 * body before that body goes. The attached objects are tracked so the destructor can take their
 * bodies off them before the b2World is freed.
 */
#include "objects/physics/QZPPhysicsWorld.h"

#include "engine/base/Log.h"
#include "objects/QZPObject.h"
#include "objects/physics/QZPBodyUserData.h"

#include <box2d/b2_joint.h>

#include <algorithm>

QZPPhysicsWorld::QZPPhysicsWorld(const b2Vec2& gravity) : m_world(std::make_unique<b2World>(gravity))
{
    m_world->SetContactListener(&m_contactListener);
}

QZPPhysicsWorld::~QZPPhysicsWorld()
{
    // The objects held for carried contacts go while the world still stands.
    m_contactListener.forgetCarried();
    // The bodies go with the world: take them off every object first.
    const std::set<QZPObject*> objects = m_objects;
    // The set is copied and cleared before the loop, so a forgetBody that calls detach cannot
    // change the set being walked.
    m_objects.clear();
    for (QZPObject* object : objects) object->forgetBody();
    m_pending.clear();
    // Freed here, after the objects have let go, while the listener and debug drawer it points to
    // still exist.
    m_world.reset();
}

void QZPPhysicsWorld::step(float dt, int velocityIterations, int positionIterations)
{
    m_contactListener.beforeStep();
    m_world->Step(dt, velocityIterations, positionIterations);
    m_contactListener.afterStep();
    runPendingChanges();
}

b2Fixture* QZPPhysicsWorld::replaceFixture(b2Fixture* old, const b2FixtureDef& def)
{
    if (!old || m_world->IsLocked()) return nullptr;
    b2Body* body = old->GetBody();
    // The listener learns the old fixture's contacts before DestroyFixture ends them, and
    // endCarrying closes that window before the new fixture is created.
    m_contactListener.carryContactsOf(old);
    body->DestroyFixture(old);
    m_contactListener.endCarrying();
    return body->CreateFixture(&def);
}

bool QZPPhysicsWorld::whenUnlocked(b2Body* body, std::function<void(b2World&)> change)
{
    if (!change) return false;
    if (!m_world->IsLocked()) {
        change(*m_world);
        return true;
    }
    // Queued with no second body, so this entry is dropped only when this one body is destroyed.
    m_pending.push_back({body, nullptr, std::move(change)});
    return false;
}

void QZPPhysicsWorld::runPendingChanges()
{
    // A change may queue more (it runs unlocked, so those run at once).
    while (!m_pending.empty() && !m_world->IsLocked()) {
        // Each round swaps the queue into a local batch, so changes queued while it runs go into a
        // fresh m_pending for the next round and never disturb the loop's iteration.
        std::vector<Pending> batch;
        batch.swap(m_pending);
        for (Pending& p : batch) p.change(*m_world);
    }
}

b2Body* QZPPhysicsWorld::createBody(const b2BodyDef& def)
{
    if (m_world->IsLocked()) {
        debugLog("[QZPPhysicsWorld] - no body made while the world steps");
        return nullptr;
    }
    return m_world->CreateBody(&def);
}

void QZPPhysicsWorld::destroyBody(b2Body* body)
{
    if (!body) return;
    // The user data is cleared at once, even when the destruction itself must wait.
    QZPBodyUserData::clear(body);
    // Changes still waiting for this body would touch freed memory.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [body](const Pending& p) { return p.body == body || p.otherBody == body; }),
                    m_pending.end());
    // Queued after the pruning, so this entry survives. A second destroyBody of the same locked
    // body prunes it and queues a new one, so the body is still destroyed only once.
    whenUnlocked(body, [body](b2World& world) { world.DestroyBody(body); });
}

void QZPPhysicsWorld::setTransform(b2Body* body, const b2Vec2& position, float angle)
{
    if (!body) return;
    whenUnlocked(body, [body, position, angle](b2World&) { body->SetTransform(position, angle); });
}

void QZPPhysicsWorld::setType(b2Body* body, b2BodyType type)
{
    if (!body) return;
    whenUnlocked(body, [body, type](b2World&) { body->SetType(type); });
}

void QZPPhysicsWorld::setEnabled(b2Body* body, bool enabled)
{
    if (!body) return;
    whenUnlocked(body, [body, enabled](b2World&) { body->SetEnabled(enabled); });
}

void QZPPhysicsWorld::destroyJoint(b2Joint* joint)
{
    if (!joint) return;
    auto change = [joint](b2World& world) { world.DestroyJoint(joint); };
    if (!m_world->IsLocked()) {
        change(*m_world);
        return;
    }
    // Both bodies are recorded, so the entry is dropped when either is destroyed before the step
    // ends.
    m_pending.push_back({joint->GetBodyA(), joint->GetBodyB(), change});
}

void QZPPhysicsWorld::attach(QZPObject* object)
{
    if (object) m_objects.insert(object);
}

void QZPPhysicsWorld::detach(QZPObject* object)
{
    m_objects.erase(object);
}

void QZPPhysicsWorld::setDebugDraw(std::unique_ptr<b2Draw> draw)
{
    // The new drawer is installed before the move frees the old one, so the world never points at
    // a freed drawer. A null drawer uninstalls it and makes drawDebugData do nothing.
    m_world->SetDebugDraw(draw.get());
    m_debugDraw = std::move(draw);
}

void QZPPhysicsWorld::drawDebugData()
{
    if (m_debugDraw) m_world->DebugDraw();
}
