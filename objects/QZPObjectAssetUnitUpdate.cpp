// The unit's body, per-frame work, waking up and spawning copies.
#include "objects/QZPObjectAssetUnit.h"

#include "engine/base/Random.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPFieldServices.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>

using engine::CCPoint;

namespace {
// Pixels to Box2D metres: 100 pixels become 5 metres.
constexpr float kMetresPerPixel = 0.05f;
// Degrees to radians: 90 degrees becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;

float spread()
{
    return engine::Random::unit() * 2 - 1;
}
} // namespace

void QZPObjectAssetUnit::createBody(QZPPhysicsWorld& world, bool placed)
{
    // Without an idle animation no body is made, so every later body step sees null.
    if (!m_main) return;
    // Each unit starts static; applyWakeUp changes the type later.
    b2Body* b = createAssetBody(world, placed, b2_staticBody);
    // A spawner's fixture is a sensor, so the hidden spawner pushes nothing.
    if (b && isSpawner())
        if (b2Fixture* fixture = b->GetFixtureList()) fixture->SetSensor(true);
}

float QZPObjectAssetUnit::wakeUpDistance() const
{
    if (state() == kObjectStateRemoved) return 3000;
    if (wakeUpType() == kTimeBasedWakeup) return m_unitModel->wakeupDistance();
    // A unit that wakes by a touch never wakes by distance.
    if (wakeUpType() == kCollisionBasedWakeup) return -3000;
    return 3000;
}

float QZPObjectAssetUnit::sleepDistance() const
{
    // 0 for a unit that does not sleep by distance.
    return sleepType() == kDistanceBasedSleep ? m_unitModel->sleepDistance() : 0.0f;
}

void QZPObjectAssetUnit::wakeUp()
{
    // Waking happens once: a removed, already awake or bodiless unit is ignored.
    if (state() == kObjectStateRemoved || isAwake() || !body()) return;
    setAwake(true);
    // The sound's id is kept so that reaching Removed can stop it.
    if (wakeUpType() != kNoWakeup)
        if (auto* sound = dynamic_cast<QZModelSound*>(m_unitModel->wakeUpSound())) m_wakeUpSoundId = sound->playEffect(false);
    const std::string movement = m_unitModel->movementType();
    // The body type change is deferred to the next update. beginContact can call wakeUp while the
    // world is locked, and applyWakeUp refuses to change a locked world.
    if ((movement == "kMovementPhysics" || movement == "kMovementLinear") && body()->GetType() == b2_staticBody &&
        !isSpawner())
        m_pendingWakeUp = true;
}

void QZPObjectAssetUnit::update(float dt)
{
    // Holds a reference to itself, since this update may remove the unit.
    const engine::RefPtr<QZPObjectAsset> self(this);
    QZPObjectAsset::update(dt);
    // The object base already advances every child node, the animations
    // included; advancing them here again would double their speed.
    if (m_pendingWakeUp) {
        m_pendingWakeUp = false;
        applyWakeUp();
    }
    // While the defeat animation plays, the dying unit's fixture is a sensor, so its body no
    // longer blocks.
    if (state() == kObjectStateDying && body())
        if (b2Fixture* fixture = body()->GetFixtureList()) fixture->SetSensor(true);
    // spawnChild checks the cooldown itself, so calling it each frame spawns at most once per
    // interval.
    if (isSpawning() && isSpawner() && isAwake()) spawnChild();
    // The cooldown counts down by dt and may end below zero. With an interval of 0.5 at 60 fps, a
    // copy comes about every 30th frame.
    if (spawnCooldown() > 0) setSpawnCooldown(spawnCooldown() - dt);
    applyEdits();
}

void QZPObjectAssetUnit::applyWakeUp()
{
    b2Body* b = body();
    QZPPhysicsWorld* world = physicsWorld();
    if (!b || !world || world->isLocked()) return;
    // Linear movers that destroy on enemy or any collision become dynamic bullets with continuous
    // collision; the others become kinematic. Both get fixed rotation and no gravity.
    if (movesLinearly()) {
        const bool bullet = destroyType() == kDestroyEnemyCollision || destroyType() == kDestroyAllCollision;
        world->setType(b, bullet ? b2_dynamicBody : b2_kinematicBody);
        b->SetBullet(bullet);
        b->SetFixedRotation(true);
        b->SetGravityScale(0);
        return;
    }
    world->setType(b, b2_dynamicBody);
    // The start velocity as the model gives it (the editor's preview scales it
    // by 1.6; the game does not).
    const CCPoint variance = m_unitModel->linearVelocityVariance();
    // A fresh random offset is added to the velocity already randomised at construction. It is
    // rotated by the body's angle and added to the current velocity, so (100, 0) at angle π/2
    // pushes by about (0, 100).
    const float x = velocity().x + spread() * variance.x;
    const float y = velocity().y + spread() * variance.y;
    const b2Vec2 push = b2Mul(b2Rot(b->GetAngle()), b2Vec2(x, y));
    const b2Vec2 v = b->GetLinearVelocity() + push;
    // A NaN or infinite value is skipped, leaving the body's velocity as it was.
    if (v.IsValid()) b->SetLinearVelocity(v);
    const float w = m_unitModel->angularVelocity() + spread() * m_unitModel->angularVelocityVariance();
    if (std::isfinite(w)) b->SetAngularVelocity(w);
}

void QZPObjectAssetUnit::spawnChild()
{
    QZPFieldServices* field = QZPFieldServices::current();
    // Nothing spawns while cooling down, with no running field, or while the field is paused.
    if (spawnCooldown() > 0 || !field || field->isPaused()) return;
    // The cooldown restarts before the copy is made, so a failed copy still waits a full interval.
    setSpawnCooldown(m_unitModel->spawnInterval());
    QZPObjectAsset* made = createObjectForModel(m_unitModel);
    if (!made) return;
    const engine::RefPtr<QZPObjectAsset> copy(made);
    // The spawned flag is set before setSpawner(false), so setTypeFlags also clears the spawner
    // role of the copy's unit parts.
    copy->setTypeFlags(copy->typeFlags() | kObjectTypeSpawned);
    copy->setSpawner(false);
    copy->setZOrder(isDrivenByParent() ? getZOrder() : m_unitModel->zDepth());
    field->addObjectAtUnit(copy.get(), this);
    // The copy wakes at once instead of by distance.
    copy->wakeUp();
}

// --- logic edits

void QZPObjectAssetUnit::setPendingEditX(float value, const std::string& mode)
{
    m_editX = {value, mode};
}

void QZPObjectAssetUnit::setPendingEditY(float value, const std::string& mode)
{
    m_editY = {value, mode};
}

void QZPObjectAssetUnit::setPendingEditRotation(float value, const std::string& mode)
{
    m_editRotation = {value, mode};
}

float QZPObjectAssetUnit::applyEdit(float current, const Edit& edit)
{
    // With a current value of 10: kAdd 5 gives 15, kMultiply 2 gives 20 and kReplace 3 gives 3.
    // "kNone" or any other mode leaves 10.
    if (edit.mode == "kAdd") return current + edit.value;
    if (edit.mode == "kMultiply") return current * edit.value;
    if (edit.mode == "kReplace") return edit.value;
    return current;
}

void QZPObjectAssetUnit::applyEdits()
{
    // Without a pending edit the node and body are left untouched.
    if (m_editX.mode == "kNone" && m_editY.mode == "kNone" && m_editRotation.mode == "kNone") return;
    const float x = applyEdit(getPositionX(), m_editX);
    const float y = applyEdit(getPositionY(), m_editY);
    const float rotation = applyEdit(getRotation(), m_editRotation);
    // Edits are cleared before the finiteness check, so a non-finite result is dropped rather than
    // kept for the next update.
    m_editX = Edit();
    m_editY = Edit();
    m_editRotation = Edit();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(rotation)) return;
    // Decorations without a body move as nodes.
    setPosition(x, y);
    setRotation(rotation);
    // The body gets the position in metres and the negated rotation in radians: (200, 40) at 90
    // degrees becomes (10, 2) at about -1.571.
    if (body() && physicsWorld())
        physicsWorld()->setTransform(body(), b2Vec2(x * kMetresPerPixel, y * kMetresPerPixel),
                                     -rotation * kRadiansPerDegree);
    onTransformEdited();
}
