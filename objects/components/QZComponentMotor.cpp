/*
 * Pushes a stored velocity and rotation speed onto the owner's body every frame while the owner is
 * driven. It multiplies both values when the configured trigger fires. The trigger is either
 * action 11 from the input hub, or a begin-contact listener on the owner that fires on a unit with
 * the chosen asset id.
 */
#include "objects/components/QZComponentMotor.h"

#include "engine/base/Log.h"
#include "model/catalogue/QZModelComponentMotor.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/ComponentParts.h"

#include <box2d/b2_body.h>

QZComponentMotor::~QZComponentMotor()
{
    // This undoes the button subscription made in initWithModel.
    ComponentParts::unsubscribeAll(this);
    debugLog("[QZComponentMotor] deallocate");
}

void QZComponentMotor::initWithModel(QZModel* model)
{
    m_model = dynamic_cast<QZModelComponentMotor*>(model);
    if (!m_model) return;
    m_linearVelocity = m_model->linearVelocity();
    m_angularVelocity = m_model->angularVelocity();
    if (m_model->event() == "kEventButton")
        ComponentParts::subscribe(this, kInputControllerActionButton, qzp_input_selector(QZComponentMotor::onButton));
}

void QZComponentMotor::setObject(QZPObject* object)
{
    QZComponent::setObject(object);
    if (!m_model || m_model->event() != "kEventCollision") return;
    if (QZPObjectAsset* asset = ComponentParts::asAsset(object)) {
        asset->addListener(QZPObjectAsset::kListenerBeginContact, this,
                           [](engine::CCObject* target, QZPObjectAsset* self, QZPObjectAsset* other) {
                               static_cast<QZComponentMotor*>(target)->onCollision(self, other);
                           });
    }
}

void QZComponentMotor::onButton(engine::CCObject* /*sender*/)
{
    applyMultipliers();
}

void QZComponentMotor::onCollision(QZPObjectAsset* /*owner*/, QZPObjectAsset* other)
{
    long long id = 0;
    if (!m_model || !other || (other->typeFlags() & kObjectTypeUnit) == 0) return;
    // An affected-asset key of "None" parses to no id, so no contact multiplies.
    if (ComponentParts::affectedAssetId(m_model->affectedAsset(), id) && ComponentParts::hasAssetId(other, id))
        applyMultipliers();
}

void QZComponentMotor::applyMultipliers()
{
    if (!m_model) return;
    const engine::CCPoint m = m_model->linearMultiplier();
    // With a velocity of (100, 0) and a multiplier of (-1, 1), one event gives (-100, 0) and a
    // second gives (100, 0) again.
    m_linearVelocity = engine::CCPoint(m_linearVelocity.x * m.x, m_linearVelocity.y * m.y);
    m_angularVelocity *= m_model->angularMultiplier();
}

void QZComponentMotor::update(float /*dt*/)
{
    // An owner that is not driven, or one without a body, is not touched.
    b2Body* body = object() && object()->isDriven() ? object()->body() : nullptr;
    if (!body) return;
    const b2Vec2 current = body->GetLinearVelocity();
    const float x = m_linearVelocity.x != 0 ? m_linearVelocity.x : current.x;
    // A stored axis of exactly 0 takes the body's current velocity on that axis, so physics keeps
    // that axis.
    const float y = m_linearVelocity.y != 0 ? m_linearVelocity.y : current.y;
    ComponentParts::setLinearVelocity(body, x, y);
    // The angular velocity is written every frame, even when it is 0.
    ComponentParts::setAngularVelocity(body, m_angularVelocity);
}
