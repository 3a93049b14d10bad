/*
 * Keeps one Box2D mouse joint that pulls a body toward a target, hung from a static anchor body
 * made through the physics world. create records the body's mass, and refreshStiffness recomputes
 * stiffness and damping only once that mass differs. destroy removes the anchor through the world,
 * and the joint goes with it; forget only drops the pointers, for when the world has already gone.
 */
#include "objects/physics/QZPMouseJoint.h"

#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_mouse_joint.h>

#include <cmath>

bool QZPMouseJoint::create(QZPPhysicsWorld& world, b2Body* body, float targetX, float targetY, const Def& def)
{
    // Anything held from an earlier create is torn down first, so a second create never leaves a
    // stray anchor behind.
    destroy();
    if (!body || world.isLocked()) return false;
    b2BodyDef anchorDef; // static, at the origin
    m_anchor = world.createBody(anchorDef);
    if (!m_anchor) return false;
    m_world = &world;
    m_def = def;

    b2MouseJointDef jointDef;
    jointDef.bodyA = m_anchor;
    jointDef.bodyB = body;
    jointDef.collideConnected = false;
    jointDef.target.Set(targetX, targetY);
    // A NaN or infinite target falls back to the body's own position, so the joint starts with no
    // pull.
    if (!jointDef.target.IsValid()) jointDef.target = body->GetPosition();
    jointDef.maxForce = def.maxForce;
    b2LinearStiffness(jointDef.stiffness, jointDef.damping, def.frequencyHz, def.dampingRatio, m_anchor, body);
    m_mass = body->GetMass();
    // If CreateJoint fails, the anchor and world stay recorded, so a later destroy still removes
    // the anchor.
    m_joint = static_cast<b2MouseJoint*>(world.world().CreateJoint(&jointDef));
    return m_joint != nullptr;
}

void QZPMouseJoint::destroy()
{
    if (m_world && m_anchor) m_world->destroyBody(m_anchor);
    forget();
}

void QZPMouseJoint::forget()
{
    m_world = nullptr;
    m_anchor = nullptr;
    m_joint = nullptr;
    m_mass = -1;
}

void QZPMouseJoint::refreshStiffness()
{
    if (!m_joint) return;
    b2Body* body = m_joint->GetBodyB();
    // The comparison is exact: any mass change at all triggers a recompute.
    if (body->GetMass() == m_mass) return;
    float stiffness = 0;
    float damping = 0;
    b2LinearStiffness(stiffness, damping, m_def.frequencyHz, m_def.dampingRatio, m_anchor, body);
    m_joint->SetStiffness(stiffness);
    m_joint->SetDamping(damping);
    m_mass = body->GetMass();
}

void QZPMouseJoint::setTarget(float x, float y)
{
    if (!m_joint || !std::isfinite(x) || !std::isfinite(y)) return;
    m_joint->SetTarget(b2Vec2(x, y));
}

void QZPMouseJoint::setMaxForce(float force)
{
    if (m_joint) m_joint->SetMaxForce(force);
}
