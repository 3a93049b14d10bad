/*
 * Builds a field object from an asset model and keeps its Box2D body and node in step. The
 * constructor takes the transform the model gives for (0, 0) and one component per component model
 * the factory can make. createAssetBody builds a single-fixture body, unless the object would not
 * need one or its shape, scale or place gives none. Listeners carry serials so that a walk over a
 * copy can skip the ones removed meanwhile. Each update runs the base update and the idle sound,
 * then, with a body only, waking, sleep, body sync and a requested kill, in that order. tearDown
 * runs once, from a subclass or the destructor.
 */
#include "objects/QZPObjectAsset.h"

#include "engine/base/Log.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZModelSound.h"
#include "objects/components/QZComponent.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/physics/QZPBodyUserData.h"
#include "objects/physics/QZPPhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>

using engine::CCNode;
using engine::CCPoint;

namespace {

// 20 pixels a metre: x = 200 pixels places the body at 10 metres.
constexpr float kMetresPerPixel = 0.05f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;
// Velocities and angular speeds are kept per tick, at 32 ticks a second.
constexpr float kEditorTicksPerSecond = 32.0f;

bool finite(const CCPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// The model is retained, and released in the destructor, only when it is owned and not null; a
// model that is not owned is used without a reference.
QZPObjectAsset::QZPObjectAsset(QZModelObjectAsset* model, bool ownedModel) : m_model(model), m_ownsModel(ownedModel && model)
{
    if (m_ownsModel) m_model->retain();
    if (!m_model) return;
    const CCPoint scale = m_model->scaleAt(0, 0);
    setPosition(m_model->positionAt(0, 0));
    setRotation(m_model->rotationAt(0, 0));
    setScaleX(scale.x);
    setScaleY(scale.y);
    // Null unless the model's idle sound is a sound model.
    m_idleSound = dynamic_cast<QZModelSound*>(m_model->idleSound());
    for (QZModel* componentModel : m_model->assetComponents()) {
        QZComponent* component = QZComponent::create(componentModel);
        // Component models the factory cannot make are skipped; the owner is set before the list
        // takes the reference.
        if (!component) continue;
        component->setObject(this);
        adoptComponent(component);
    }
}

QZPObjectAsset::~QZPObjectAsset()
{
    tearDown();
    if (m_ownsModel) m_model->release();
}

void QZPObjectAsset::tearDown()
{
    // Later calls return at once, so a subclass's tear-down and the destructor may both call it.
    if (m_tornDown) return;
    m_tornDown = true;
    // Qualified: from a destructor no override is reached anyway, and each
    // kind does its own clean-up before calling this.
    QZPObjectAsset::setState(kObjectStateRemoved);
    // Stopped only when an instance id was recorded; -1 means none.
    if (m_idleSound && m_idleSoundId != -1) m_idleSound->stop(m_idleSoundId);
    m_idleSoundId = -1;
    destroyBody();
    m_listeners.clear();
    m_overlayAnimations.clear();
    m_stateAnimations.clear();
    m_current = StateEntry();
}

QZModel* QZPObjectAsset::model() const
{
    return m_model;
}

QZPGameplaySettings* QZPObjectAsset::settings() const
{
    return QZPGameplaySettings::instance();
}

void QZPObjectAsset::forgetBody()
{
    QZPObject::forgetBody();
    m_mainFixture = nullptr;
    m_mainFixtureHolder = nullptr;
}

// --- body

void QZPObjectAsset::createBody(QZPPhysicsWorld& world, bool placed)
{
    createAssetBody(world, placed, b2_staticBody);
}

b2Body* QZPObjectAsset::createAssetBody(QZPPhysicsWorld& world, bool placed, int bodyType)
{
    // A zero scale gives no body.
    if (getScaleX() == 0 || getScaleY() == 0) return nullptr;
    // A placed object that does not collide with characters, is never destroyed, neither moves nor
    // turns, and is no spawner gets no body.
    if (!m_collidesWithCharacter && m_destroyType == kDestroyNo && m_velocity.getLength() == 0 &&
        m_angularSpeed == 0 && m_movesLinearly && !isSpawner() && placed) {
        return nullptr;
    }
    QZModelPolygon* shape = m_model ? m_model->collisionShape() : nullptr;
    if (!shape || shape->isEmpty()) return nullptr;
    QZFixtureDefinition fixture = shape->createFixtureDef(getScaleX(), getScaleY());
    if (!fixture.hasShape()) {
        debugLog("[QZPObjectAsset] - object %d: its collision shape gives no body at scale %f x %f", getTag(),
                 static_cast<double>(getScaleX()), static_cast<double>(getScaleY()));
        return nullptr;
    }

    b2BodyDef def;
    def.type = static_cast<b2BodyType>(bodyType);
    def.position.Set(getPositionX() * kMetresPerPixel, getPositionY() * kMetresPerPixel);
    // The node's rotation is negated into radians: 90 gives about -1.5708.
    def.angle = -getRotation() * kRadiansPerDegree;
    def.userData.pointer = QZPBodyUserData::encode(this);
    if (!def.position.IsValid() || !std::isfinite(def.angle)) {
        debugLog("[QZPObjectAsset] - object %d has no finite place: no body", getTag());
        return nullptr;
    }
    // Applied only once the shape and place are known to be usable.
    applyFixtureDefaults(fixture.def);

    b2Body* body = world.createBody(def);
    if (!body) return nullptr;
    m_mainFixture = body->CreateFixture(&fixture.def);
    m_mainFixtureHolder = nullptr;
    // This body never sleeps and starts awake.
    body->SetSleepingAllowed(false);
    body->SetAwake(true);
    attachBody(body, &world);
    return body;
}

// --- contacts and listeners

void QZPObjectAsset::beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener)
{
    (void)contact;
    (void)fromListener;
    fireListeners(kListenerBeginContact, other);
}

void QZPObjectAsset::endContact(QZPObjectAsset* other, b2Contact* contact)
{
    (void)other;
    (void)contact;
}

void QZPObjectAsset::preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)other;
    (void)contact;
    (void)oldManifold;
}

void QZPObjectAsset::addListener(int type, engine::CCObject* target, ListenerCallback callback)
{
    // Pre-incremented, so the first serial is 1 and none repeats within the object.
    m_listeners.push_back({++m_nextListenerSerial, type, target, std::move(callback)});
}

void QZPObjectAsset::removeListener(const engine::CCObject* target)
{
    // Only the first listener with that target is removed.
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->target == target) {
            m_listeners.erase(it);
            return;
        }
    }
}

bool QZPObjectAsset::hasListener(unsigned long long serial) const
{
    for (const Listener& l : m_listeners)
        if (l.serial == serial) return true;
    return false;
}

void QZPObjectAsset::fireListeners(int type, QZPObjectAsset* other)
{
    // A callback may add or remove listeners: walk a copy, and skip the
    // ones removed meanwhile (their targets may be gone).
    const std::vector<Listener> walk = m_listeners;
    // Keep this object alive through the callbacks (not while it is being destroyed).
    const engine::RefPtr<QZPObjectAsset> self(m_tornDown ? nullptr : this);
    for (const Listener& l : walk) {
        // Serials are checked against the live list, since a callback may have removed a later
        // listener.
        if (l.type != type || !l.callback || !hasListener(l.serial)) continue;
        l.callback(l.target, this, other);
    }
}

// --- movement

void QZPObjectAsset::setMovementDirection(float x, float y)
{
    const float length = m_velocity.getLength();
    const CCPoint direction(x, y);
    // The speed is kept and only the direction changes: velocity (3, 4), speed 5, turned to (0, 2)
    // gives (0, 5); a zero direction stops it.
    m_velocity = direction.getLength() == 0 ? CCPoint() : engine::ccpNormalize(direction) * length;
}

void QZPObjectAsset::setSpawning(bool spawning)
{
    m_spawning = spawning;
    // The cooldown restarts only when the object is set to reset it on trigger.
    if (m_resetCooldownOnTrigger) m_spawnCooldown = 0;
}

// --- state

void QZPObjectAsset::setState(int state)
{
    QZPObject::setState(state);
    // Every state but normal stops the idle sound, through stop without an instance id.
    if (state != kObjectStateNormal && m_idleSound) m_idleSound->stop();
    if (state == kObjectStateDying && getChildrenCount() > 0) {
        // Dying spreads to the direct child objects, walked through a retained copy and checked
        // for still being children.
        std::vector<engine::RefPtr<QZPObject>> children;
        for (engine::CCObject* element : *getChildren())
            if (auto* child = dynamic_cast<QZPObject*>(element)) children.emplace_back(child);
        for (const auto& child : children)
            if (child->getParent() == this) child->setState(kObjectStateDying);
    }
    if (state == kObjectStateRemoved) {
        // Removal fires its listeners once, then drops them all.
        fireListeners(kListenerRemoved, nullptr);
        m_listeners.clear();
    }
}

void QZPObjectAsset::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    // The current state's animation keeps in step with the node's visibility.
    if (m_current.animation && m_current.animation->isVisible() != visible) m_current.animation->setVisible(visible);
}

// --- per frame

void QZPObjectAsset::update(float dt)
{
    const engine::RefPtr<QZPObjectAsset> self(this);
    QZPObject::update(dt);
    updateIdleSound(dt);
    // Without a body, waking, sleep, body sync and a requested kill all wait.
    if (!body()) return;

    // Wakes once the wake-up distance exceeds the distance along the game direction.
    if (!isAwake() && wakeUpDistance() > distanceAlongGameDirection()) wakeUp();
    // Distance-based sleep begins once the travelled distance passes the sleep distance; nothing
    // here clears it.
    if (!m_asleep && m_sleepType == kDistanceBasedSleep && m_travelled > sleepDistance()) m_asleep = true;
    syncBody(dt);
    if (m_killRequested) {
        m_killRequested = false;
        setState(kObjectStateDying);
    }
}

void QZPObjectAsset::syncBody(float dt)
{
    b2Body* b = body();
    if (!b) return;
    // A sleeping body that is not static is stopped at every update.
    if (m_asleep && b->GetType() != b2_staticBody) {
        b->SetLinearVelocity(b2Vec2(0, 0));
        b->SetAngularVelocity(0);
    }

    if (m_drivenByParent) {
        engine::CCAffineTransform t = nodeToWorldTransform();
        // Driven by its parent: the node's transform is taken into the layer's space and pushed to
        // the body, not read from it.
        if (layer()) t = engine::CCAffineTransformConcat(t, engine::CCAffineTransformInvert(layer()->nodeToWorldTransform()));
        const b2Vec2 position(t.tx * kMetresPerPixel, t.ty * kMetresPerPixel);
        const float angle = -std::atan2(-t.b, t.a);
        if (position.IsValid() && std::isfinite(angle) && physicsWorld()) physicsWorld()->setTransform(b, position, angle);
    } else {
        if (m_movesLinearly && isAwake() && !m_asleep) {
            const float turn = -getRotation() * kRadiansPerDegree;
            const CCPoint turned = engine::ccpRotateByAngle(m_velocity, CCPoint(), turn);
            // A velocity of (1, 0) pixels a tick, unrotated, adds 32 × dt pixels travelled and
            // sets 1.6 metres a second.
            m_travelled += turned.getLength() * dt * kEditorTicksPerSecond;
            const CCPoint v = turned * (kMetresPerPixel * kEditorTicksPerSecond);
            if (finite(v)) b->SetLinearVelocity(b2Vec2(v.x, v.y));
            if (std::isfinite(m_angularSpeed)) b->SetAngularVelocity(m_angularSpeed / kEditorTicksPerSecond);
        }
        const b2Vec2& p = b->GetPosition();
        // The node then follows the body's place and angle, back in pixels and negated degrees.
        setPosition(p.x / kMetresPerPixel, p.y / kMetresPerPixel);
        setRotation(-b->GetAngle() * kDegreesPerRadian);
    }

    if (b->GetType() != b2_staticBody) {
        // Each update, a moving body's velocity is scaled by the settings' velocity scale; a
        // non-zero result wakes it.
        const b2Vec2 v = settings()->velocityScale() * b->GetLinearVelocity();
        if (v.IsValid()) {
            b->SetLinearVelocity(v);
            if (v.x != 0 || v.y != 0) b->SetAwake(true);
        }
    }
}
