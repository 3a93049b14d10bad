/*
 * Moves the owner's body for as long as it is active. Control presses, contacts or the start of
 * the scene set requests, and update turns these into setActive calls. setMoving handles only real
 * changes: start swaps in the move's shape, shows its animation and works out the velocity, and
 * stop undoes that. Starting one move first updates every other move component on the owner and
 * then deactivates them all. A move waits while any iso jump on the owner is active. A timeout
 * stops it after the set time.
 */
#include "objects/components/QZComponentMove.h"

#include "model/catalogue/QZModelComponentMove.h"
#include "model/catalogue/QZModelObjectAsset.h"
#include "model/catalogue/QZModelPolygon.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/ComponentParts.h"
#include "objects/components/QZComponentIsoJump.h"
#include "objects/gameplay/QZPSwitchStates.h"

#include <box2d/b2_body.h>

namespace {

constexpr int kMoveAnimationKey = 4;

} // namespace

void toggleAllSwitchStates()
{
    // Every switch entry is flipped: on becomes off and off becomes on.
    for (auto& entry : gSwitchStates) entry.second = !entry.second;
}

QZComponentMove::~QZComponentMove()
{
    ComponentParts::unsubscribeAll(this);
}

void QZComponentMove::initWithModel(QZModel* model)
{
    m_model = dynamic_cast<QZModelComponentMove*>(model);
    if (!m_model) return;
    m_event = ControlEvent(m_model->event());
    m_event.subscribe(this, qzp_input_selector(QZComponentMove::onControlPressed),
                      qzp_input_selector(QZComponentMove::onControlReleased));
    const std::string operation = m_model->mathematicalOperation();
    // Any operation other than "kAdd" or "kMultiply" replaces the value.
    m_operation = operation == "kAdd" ? kAdd : operation == "kMultiply" ? kMultiply : kReplace;
}

void QZComponentMove::setObject(QZPObject* object)
{
    QZComponent::setObject(object);
    if (!m_model) return;
    engine::RefPtr<QZPAnimationObject> animation = ComponentParts::makeAnimation(m_model->animation(), object);
    // An animation without parts is dropped. start then uses the placed asset's own collision
    // shape instead of the move's shape.
    if (ComponentParts::hasParts(animation.get())) m_animation = animation;
    const std::string event = m_model->event();
    if (event == "kEventCollision") {
        if (QZPObjectAsset* asset = ComponentParts::asAsset(object)) {
            asset->addListener(QZPObjectAsset::kListenerBeginContact, this,
                               [](engine::CCObject* target, QZPObjectAsset* self, QZPObjectAsset* other) {
                                   static_cast<QZComponentMove*>(target)->onCollision(self, other);
                               });
        }
    } else if (event == "kEventStart") {
        m_startsOnStart = true;
        // The move starts on the first update. Moves that start this way leave the owner's
        // interaction enabled.
        m_startRequested = true;
    }
}

void QZComponentMove::onControlPressed(engine::CCObject* sender)
{
    // When the move is set to activate on release, a press does nothing.
    if (!m_model || !m_event.isSentBy(sender) || m_model->activateOnRelease()) return;
    m_startRequested = true;
    m_stopOthersRequested = true;
}

void QZComponentMove::onControlReleased(engine::CCObject* sender)
{
    if (!m_model || !m_event.isSentBy(sender)) return;
    if (m_model->activateOnRelease()) {
        // A move that starts on release does not ask the other moves to stop.
        m_startRequested = true;
    } else {
        m_stopRequested = true;
    }
}

void QZComponentMove::onCollision(QZPObjectAsset* owner, QZPObjectAsset* other)
{
    if (!m_model || !owner || !other) return;
    const bool ownerIsUnit = (owner->typeFlags() & kObjectTypeUnit) != 0;
    const bool otherIsUnit = (other->typeFlags() & kObjectTypeUnit) != 0;
    const bool ownerIsCharacter = (owner->typeFlags() & kObjectTypeCharacter) != 0;
    const bool otherIsCharacter = (other->typeFlags() & kObjectTypeCharacter) != 0;
    const QZPObjectAsset* unit = nullptr;
    // One side must be a unit and the other a character; the id is checked on the unit's side.
    if (ownerIsUnit && otherIsCharacter) {
        unit = owner;
    } else if (otherIsUnit && ownerIsCharacter) {
        unit = other;
    }
    long long id = 0;
    if (!unit || !ComponentParts::affectedAssetId(m_model->affectedAsset(), id)) return;
    // A move that is already active ignores further contacts.
    if (ComponentParts::hasAssetId(unit, id) && !isActive()) {
        m_startRequested = true;
        m_stopOthersRequested = true;
    }
}

bool QZComponentMove::anyIsoJumpActive() const
{
    if (!object()) return false;
    for (QZComponent* c : object()->components())
        if (dynamic_cast<QZComponentIsoJump*>(c) && c->isActive()) return true;
    return false;
}

void QZComponentMove::update(float dt)
{
    // The owner's list may drop this component meanwhile (a dying owner).
    const engine::RefPtr<QZComponentMove> self(this);
    if (m_stopOthersRequested) {
        m_stopOthersRequested = false;
        if (object()) {
            // The list is copied and each move is held by a reference, so the moves live through
            // the nested updates even if they leave the owner's list.
            const std::vector<QZComponent*> walk = object()->components();
            std::vector<engine::RefPtr<QZComponentMove>> moves;
            for (QZComponent* c : walk)
                if (auto* move = dynamic_cast<QZComponentMove*>(c)) moves.emplace_back(move);
            for (const engine::RefPtr<QZComponentMove>& move : moves) {
                // Each other move first runs its own update for this frame, which handles its
                // pending requests and velocity. Then it is deactivated. This move is also
                // deactivated, and the start request below turns it on again.
                if (move.get() != this) move->update(dt);
                move->setActive(false);
            }
        }
    }
    if (m_startRequested) {
        // The early return keeps the start request and skips any stop and the velocity for this
        // frame. A later update tries again.
        if (anyIsoJumpActive()) return;
        m_startRequested = false;
        setActive(true);
    }
    if (m_stopRequested) {
        m_stopRequested = false;
        setActive(false);
    }
    if (!isActive() || !m_model) return;

    if (b2Body* body = object() ? object()->body() : nullptr) {
        const b2Vec2 current = body->GetLinearVelocity();
        // An empty axis keeps the body's own velocity; physics moves the body on that axis.
        const float x = m_model->isLinearVelocityXEmpty() ? current.x : m_linearVelocity.x;
        const float y = m_model->isLinearVelocityYEmpty() ? current.y : m_linearVelocity.y;
        ComponentParts::setLinearVelocity(body, x, y);
        if (!m_model->isAngularVelocityEmpty()) ComponentParts::setAngularVelocity(body, m_angularVelocity);
    }
    if (m_timeLeft != 0) {
        m_timeLeft -= dt;
        // A timeout of 0 means the move never times out. With a timeout of 2 and a frame time of
        // 0.5, the stop request is set in the fourth frame and takes effect in the next update.
        if (m_timeLeft <= 0) m_stopRequested = true;
    }
}

void QZComponentMove::setActive(bool active)
{
    setMoving(active, false);
}

void QZComponentMove::restoreActive(bool active)
{
    setMoving(active, true);
}

void QZComponentMove::setMoving(bool on, bool keepBodyVelocity)
{
    // A repeated call with the same value does nothing, so start and stop run only on real
    // changes. A dying owner ignores both.
    if ((object() && object()->state() == kObjectStateDying) || on == isActive()) return;
    QZComponent::setActive(on);
    if (on) {
        start(keepBodyVelocity);
    } else {
        stop();
    }
}

void QZComponentMove::start(bool keepBodyVelocity)
{
    QZPObject* owner = object();
    QZPObjectAsset* asset = ComponentParts::asAsset(owner);
    if (m_model) {
        if (m_model->forcedSwitchButton()) toggleAllSwitchStates();
        ComponentParts::playOnce(m_model->sound());
    }
    if (asset && m_animation) {
        m_animation->start();
        asset->addStateAnimation(kMoveAnimationKey, m_animation.get());
    }
    if (owner && !m_startsOnStart) owner->setInteractionEnabled(false);
    // The timeout counts from each start.
    m_timeLeft = m_model ? m_model->timeout() : 0;

    // The move's own shape while its animation shows, else the owner's own.
    if (asset && m_model && asset->collidesWithCharacter() && asset->body()) {
        QZModelObjectAsset* placed = asset->assetModel();
        // When the move's collision shape is not a polygon, the result is null and nothing is
        // swapped.
        auto* shape = m_animation ? dynamic_cast<QZModelPolygon*>(m_model->collisionShape())
                                  : (placed ? placed->collisionShape() : nullptr);
        if (shape && !shape->isEmpty()) {
            const QZFixtureDefinition definition = shape->createFixtureDef(asset->getScaleX(), asset->getScaleY());
            // The flag is set only on success, so stop restores only a shape that really went in.
            if (asset->swapMainFixture(definition, this)) m_swappedFixture = true;
        }
    }
    computeVelocity(keepBodyVelocity);
}

void QZComponentMove::stop()
{
    QZPObject* owner = object();
    QZPObjectAsset* asset = ComponentParts::asAsset(owner);
    if (asset && m_animation) asset->removeStateAnimation(kMoveAnimationKey, m_animation.get());
    if (owner && !m_startsOnStart) owner->setInteractionEnabled(true);
    if (m_swappedFixture) {
        m_swappedFixture = false;
        // Puts the owner's shape back only while this move's fixture is in place.
        if (asset) asset->restoreMainFixture(this);
    }
    // The velocity stays: the body goes on under physics.
}

void QZComponentMove::computeVelocity(bool keepBodyVelocity)
{
    if (!m_model) return;
    const engine::CCPoint model = m_model->linearVelocity();
    const float modelAngular = m_model->angularVelocity();
    const bool xEmpty = m_model->isLinearVelocityXEmpty();
    const bool yEmpty = m_model->isLinearVelocityYEmpty();
    const bool angularEmpty = m_model->isAngularVelocityEmpty();
    b2Body* body = object() ? object()->body() : nullptr;

    if (!body) {
        // Without a body, a restored move keeps nothing. Add acts like replace, and multiply
        // leaves the stored values as they are.
        if (keepBodyVelocity) {
            m_linearVelocity = engine::CCPoint();
            m_angularVelocity = 0;
        } else if (m_operation != kMultiply) {
            if (!xEmpty) m_linearVelocity.x = model.x;
            if (!yEmpty) m_linearVelocity.y = model.y;
            if (!angularEmpty) m_angularVelocity = modelAngular;
        }
        return;
    }
    const b2Vec2 v = body->GetLinearVelocity();
    m_linearVelocity = engine::CCPoint(v.x, v.y);
    m_angularVelocity = body->GetAngularVelocity();
    // The restored path keeps the body's own velocity, which update then applies again on every
    // frame.
    if (keepBodyVelocity) return;
    auto combine = [this](float current, float value) {
        switch (m_operation) {
        case kAdd: return current + value;
        case kMultiply: return current * value;
        default: return value;
        }
    };
    // With a body velocity x of 3 and a model x of 2: add gives 5, multiply gives 6, and replace
    // gives 2.
    if (!xEmpty) m_linearVelocity.x = combine(m_linearVelocity.x, model.x);
    if (!yEmpty) m_linearVelocity.y = combine(m_linearVelocity.y, model.y);
    if (!angularEmpty) m_angularVelocity = combine(m_angularVelocity, modelAngular);
}

void QZComponentMove::stateChanged()
{
    QZPObject* owner = object();
    if (!owner || owner->state() != kObjectStateDying) return;
    // This goes to the base class directly, because setMoving returns early for a dying owner.
    // Interaction is re-enabled even for moves that start on the start event.
    QZComponent::setActive(false);
    if (QZPObjectAsset* asset = ComponentParts::asAsset(owner))
        if (m_animation) asset->removeStateAnimation(kMoveAnimationKey, m_animation.get());
    owner->setInteractionEnabled(true);
}
