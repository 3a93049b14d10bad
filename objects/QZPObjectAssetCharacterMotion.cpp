// The character's per-frame update: node from body, jump impulse, landing
// bounce, ground test, lean, movement (anchor and joint in fixed-position
// mode, velocity with speed limits and air drag otherwise), the death fall
// and the live gameplay settings that the body follows; and where the hit
// stops a defeated character.
#include "objects/QZPObjectAssetCharacter.h"

#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>
#include <cmath>

using engine::CCPoint;

namespace {
constexpr float kPixelsPerMetre = 20.0f;
constexpr float kMetresPerPixel = 0.05f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kMaxLeanSpeed = 5.0f;
constexpr float kPi = 3.14159265f;

void setVelocityOf(b2Body* body, const b2Vec2& v)
{
    if (!body || !v.IsValid()) return;
    body->SetLinearVelocity(v);
    if (v.x != 0 || v.y != 0) body->SetAwake(true);
}
} // namespace

void QZPObjectAssetCharacter::update(float dt)
{
    const engine::RefPtr<QZPObjectAsset> self(this);
    QZPGameplaySettings* s = settings();
    b2Body* b = body();
    if (b) {
        const b2Vec2& p = b->GetPosition();
        setPosition(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
        setRotation(-b->GetAngle() * kDegreesPerRadian);
    }
    // The object base only: the asset object's idle sound, waking and
    // velocity scale are not for characters.
    QZPObject::update(dt);
    b = body(); // a component or child may have changed it
    m_velocityAccumulator = CCPoint();

    if (m_flags & kFlagJumpImpulse) {
        if (b) setVelocityOf(b, b2Vec2(b->GetLinearVelocity().x, s->upForce().y));
        m_velocityAccumulator = m_velocityAccumulator + s->upForce();
        m_jumpTimer += dt;
        if (m_jumpTimer >= s->upForceDuration()) m_flags &= ~kFlagJumpImpulse;
    }
    if (m_flags & kFlagBounce) {
        if (b) setVelocityOf(b, b2Vec2(s->bounceForce().x, s->bounceForce().y));
        m_flags &= ~(kFlagJumpImpulse | kFlagBounce);
    }
    if (!s->fixedPosition() && isInteractionEnabled()) testGround();
    lean();
    // A defeated character is no longer run on: it lies where it was hit.
    if (s->fixedPosition())
        moveFixed(dt);
    else if (isDriven())
        moveFree();
    if (m_deathFall) applyDeathFall();
    if (takeKillRequest()) setState(kObjectStateDying);
    if (s->bounceForce() != m_lastBounceForce) {
        m_lastBounceForce = s->bounceForce();
        m_flags &= ~kFlagOnGround;
    }
    b = body();
    if (b && b->IsFixedRotation() != s->fixedRotation()) {
        b->SetFixedRotation(s->fixedRotation());
        if (s->fixedRotation()) {
            const float angle = -characterModel()->rotationAt(0, 0) * kRadiansPerDegree;
            if (std::isfinite(angle) && physicsWorld()) physicsWorld()->setTransform(b, b->GetPosition(), angle);
        }
    }
}

void QZPObjectAssetCharacter::lean()
{
    b2Body* b = body();
    if (!b) return;
    QZPGameplaySettings* s = settings();
    float w = b->GetAngularVelocity();
    const bool left = (m_flags & kFlagLeanLeft) != 0;
    const bool right = (m_flags & kFlagLeanRight) != 0;
    if (left && w > -kMaxLeanSpeed) {
        w += s->leftLeanForce();
        b->SetAngularVelocity(w);
    }
    w = b->GetAngularVelocity();
    if (right && w < kMaxLeanSpeed) b->SetAngularVelocity(w - s->rightLeanForce());
    if (!left && !right) b->SetAngularVelocity(w * s->rotationScale());
}

void QZPObjectAssetCharacter::moveFixed(float dt)
{
    QZPGameplaySettings* s = settings();
    const CCPoint d = s->gameDirectionVector();
    if (s->forcedMovement()) {
        const CCPoint m = s->moveSpeed();
        const float speed = s->currentGameSpeed() * dt * 60;
        // A defeated character's input no longer moves it; the forced
        // movement still does, so that it keeps its place on the screen.
        const CCPoint input = isDriven() ? m_inputDirection : CCPoint();
        m_anchor = m_anchor + CCPoint(input.x * m.x + speed * d.x, input.y * m.y + speed * d.y);
    }
    // The pulled body's mass may have changed with its fixtures.
    m_mouse.refreshStiffness();
    m_mouse.setTarget(m_anchor.x * kMetresPerPixel, m_anchor.y * kMetresPerPixel);
    b2Body* b = body();
    if (b && characterModel()->autoTilt()) {
        const float vx = std::clamp(b->GetLinearVelocity().x, -20.0f, 20.0f);
        m_tilt = 0.4f * m_tilt + 0.6f * (vx / -20.0f * kPi / 2);
        if (b->GetType() != b2_staticBody) b->SetAngularVelocity((m_tilt - b->GetAngle()) * 20);
    }
}

void QZPObjectAssetCharacter::moveFree()
{
    QZPGameplaySettings* s = settings();
    const CCPoint m = s->moveSpeed();
    if (s->forcedMovement() && s->currentGameSpeed() != 0)
        m_velocityAccumulator = m_velocityAccumulator + s->gameDirectionVector() * s->currentGameSpeed();
    m_velocityAccumulator =
        m_velocityAccumulator + CCPoint(m_inputDirection.x * m.x * 1.25f, m_inputDirection.y * m.y * 1.25f);
    b2Body* b = body();
    if (!b) return;
    // During a jump impulse this counts the up force twice (body and accumulator), as the game expects.
    b2Vec2 v = b->GetLinearVelocity() + b2Vec2(m_velocityAccumulator.x, m_velocityAccumulator.y);
    if (m.x > 0) v.x = std::clamp(v.x, -m.x, m.x);
    if (m.y > 0) v.y = std::clamp(v.y, -m.y, m.y);
    if (!isOnGround()) {
        v.x *= s->characterFriction().x;
        v.y *= s->characterFriction().y;
    }
    setVelocityOf(b, v);
}

void QZPObjectAssetCharacter::stopAtTheHit()
{
    m_flags &= ~(kFlagJumpImpulse | kFlagBounce);
    b2Body* b = body();
    QZPPhysicsWorld* world = physicsWorld();
    if (!b || !world) return;
    if (isFixedPosition()) {
        // A pinned character's place is on the screen, where its joint holds
        // it; its lean ends here with the spin it gave.
        if (!b->IsFixedRotation()) b->SetAngularVelocity(0);
        return;
    }
    const b2Vec2 g = world->world().GetGravity();
    b2Vec2 carried;
    float spin = 0;
    carriedMotion(carried, spin);
    const b2Vec2 own = b->GetLinearVelocity() - carried;
    const float gg = b2Dot(g, g);
    const float fall = gg > 0 ? std::max(0.0f, b2Dot(own, g) / gg) : 0.0f;
    setVelocityOf(b, carried + fall * g);
    // Its lean ends here with the spin it gave.
    if (!b->IsFixedRotation() && std::isfinite(spin)) b->SetAngularVelocity(spin);
}

void QZPObjectAssetCharacter::applyDeathFall()
{
    m_deathFall = false;
    b2Body* b = body();
    if (!b) return;
    if (b2Fixture* fixture = b->GetFixtureList()) fixture->SetSensor(true);
    setVelocityOf(b, b2Vec2(0, characterModel()->fallAttribute() * 20));
    for (b2JointEdge* edge = b->GetJointList(); edge; edge = edge->next) {
        // The fixed-position anchor has no fixture.
        if (b2Fixture* fixture = edge->other ? edge->other->GetFixtureList() : nullptr) fixture->SetSensor(true);
    }
}
