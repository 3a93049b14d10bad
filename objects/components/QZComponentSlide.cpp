/*
 * Drives a slide from the action button. A press marks the slide held and, if the owner's
 * interaction is on, turns interaction off, swaps in the model's collision shape scaled to the
 * owner and plays the slide sound. A release undoes these steps. While the slide is active, the
 * animation is visible.
 */
#include "objects/components/QZComponentSlide.h"

#include "model/catalogue/QZModelComponentSlide.h"
#include "model/catalogue/QZModelPolygon.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPObjectAsset.h"
#include "objects/components/ComponentParts.h"

QZComponentSlide::~QZComponentSlide()
{
    ComponentParts::unsubscribeAll(this);
}

void QZComponentSlide::initWithModel(QZModel* model)
{
    m_model = dynamic_cast<QZModelComponentSlide*>(model);
    // Only a button event subscribes here; with any other event this component subscribes neither
    // handler.
    if (!m_model || m_model->event() != "kEventButton") return;
    ComponentParts::subscribe(this, kInputControllerActionButton, qzp_input_selector(QZComponentSlide::startSlide));
    ComponentParts::subscribe(this, kInputControllerActionButtonReleased, qzp_input_selector(QZComponentSlide::endSlide));
}

void QZComponentSlide::setObject(QZPObject* object)
{
    QZComponent::setObject(object);
    if (!m_model) return;
    m_animation = ComponentParts::makeAnimation(m_model->animation(), object);
    if (m_animation && object) object->addChild(m_animation.get(), m_animation->getZOrder());
}

void QZComponentSlide::startSlide(engine::CCObject* /*sender*/)
{
    QZPObject* owner = object();
    if (!owner || ComponentParts::isGoing(owner)) return;
    // Held is set before the interaction check, so update retries the start every frame until the
    // owner's interaction is back on.
    m_held = true;
    // Not during a move, a jump or a path ride.
    if (!owner->isInteractionEnabled()) return;
    QZComponent::setActive(true);
    owner->setInteractionEnabled(false);
    QZPObjectAsset* asset = ComponentParts::asAsset(owner);
    auto* shape = m_model ? dynamic_cast<QZModelPolygon*>(m_model->collisionShape()) : nullptr;
    if (asset && asset->body() && shape && !shape->isEmpty()) {
        const QZFixtureDefinition definition = shape->createFixtureDef(asset->getScaleX(), asset->getScaleY());
        // The component itself is the key for the swap; endSlide passes the same key to
        // restoreMainFixture.
        if (asset->swapMainFixture(definition, this)) m_swappedFixture = true;
    }
    if (m_model) ComponentParts::playOnce(m_model->slideSound());
}

void QZComponentSlide::endSlide(engine::CCObject* /*sender*/)
{
    // Cleared even when the slide is inactive, so a release also cancels a start still waiting in
    // update.
    m_held = false;
    if (!isActive()) return;
    QZComponent::setActive(false);
    QZPObject* owner = object();
    if (owner) owner->setInteractionEnabled(true);
    // Only a slide that put its own shape in puts the owner's back: without
    // one, a new fixture per release would pile up on the body.
    if (m_swappedFixture) {
        m_swappedFixture = false;
        if (QZPObjectAsset* asset = ComponentParts::asAsset(owner)) asset->restoreMainFixture(this);
    }
    if (m_model) ComponentParts::stop(m_model->slideSound());
}

void QZComponentSlide::update(float /*dt*/)
{
    if (m_animation) m_animation->setVisible(isActive());
    QZPObject* owner = object();
    // Starting from here reuses the same press path, so the shape swap and the sound happen
    // exactly as for a direct press.
    if (!isActive() && owner && owner->isInteractionEnabled() && m_held) startSlide(nullptr);
}

void QZComponentSlide::stateChanged()
{
    // When isGoing holds, the slide is ended without re-enabling interaction or restoring the
    // fixture, so m_swappedFixture keeps its value; the sound is stopped even if the slide was not
    // active.
    if (!ComponentParts::isGoing(object())) return;
    if (isActive()) {
        m_held = false;
        QZComponent::setActive(false);
        if (m_animation) m_animation->setVisible(false);
    }
    if (m_model) ComponentParts::stop(m_model->slideSound());
}
