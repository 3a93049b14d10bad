/*
 * Holds one animation model for an attribute and keeps that model's looped flag in step with the
 * attribute's. setAnimation and loadLinks adopt an existing model, copyFrom duplicates the
 * source's, and setSprite builds one on demand and fills it with a single image model that shows a
 * sprite container. The model's id is what linksDictionary writes and what loadLinks reads back
 * through the shared QZModelController.
 */
#include "model/framework/QZPAttributeAnimation.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLinks.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSprite.h"

using namespace engine;

namespace {

// Null when the model is not an animation link, and also for a null model, since dynamic_cast of a
// null pointer yields null; every caller checks before use.
QZAnimationModelLink* linkOf(QZModel* animation) { return dynamic_cast<QZAnimationModelLink*>(animation); }

} // namespace

QZPAttributeAnimation::QZPAttributeAnimation(QZModel* model, int option)
    : QZPAttribute(model, kQZPAttributeAnimation, option)
{
}

void QZPAttributeAnimation::setAnimation(QZModel* animation)
{
    if (!animation) return;
    m_animation = animation;
    // The attribute's flag is pushed into the new model here, whereas loadLinks and copyFrom take
    // the flag from the model instead.
    if (QZAnimationModelLink* link = linkOf(animation)) link->setLooped(m_looped);
    if (model()) model()->attributeChanged(this);
    valueChanged();
}

void QZPAttributeAnimation::setLooped(bool looped)
{
    m_looped = looped;
    if (QZAnimationModelLink* link = linkOf(m_animation)) link->setLooped(looped);
}

void QZPAttributeAnimation::setSprite(QZModel* container)
{
    QZModelController* store = QZModelController::sharedInstance();
    // Created only once; later calls reuse the model and only replace its children. The duration
    // of 3 is overwritten below once a container is wrapped.
    if (!m_animation) {
        m_animation = store->createModel("QZModelAnimation");
        if (QZAnimationModelLink* link = linkOf(m_animation)) {
            link->setDuration(3);
            link->setLooped(m_looped);
        }
    }
    QZAnimationModelLink* link = linkOf(m_animation);
    // Clearing first means each call leaves at most one image child; a null container leaves the
    // animation empty, so sprite() then returns null.
    if (link) link->removeAllChildren();
    if (!container) {
        m_sprite = nullptr;
        return;
    }
    m_sprite = container;
    if (!link) return; // the animation class is not available: nothing to wrap the image in

    QZModel* image = store->createModel("QZModelObjectImage");
    if (!image) return;
    if (auto* position = image->attributeNamed<QZPAttributePoint>("Position")) position->setValue(CCPoint(0, 0));
    if (auto* picture = image->attributeNamed<QZPAttributeSprite>("Image")) picture->setContainer(container);
    link->addAnimationChild(image);
    const auto* frames = dynamic_cast<QZSpriteContainerLink*>(container);
    // Frames are timed at 30 per second: a 90-frame container gives 3.0, and a container without
    // frame information gives 0.
    link->setDuration(frames ? static_cast<float>(frames->frameCount()) / 30.0f : 0.0f);
}

QZModel* QZPAttributeAnimation::sprite() const
{
    QZAnimationModelLink* link = linkOf(m_animation);
    return link && link->childCount() > 0 ? m_sprite : nullptr;
}

void QZPAttributeAnimation::loadLinks(engine::PropertyListView entry)
{
    QZPAttribute::loadLinks(entry);
    if (!entry) return;
    const engine::PropertyListText value = entry.valueForKey("value");
    if (!value.length()) return;
    QZModel* found =
        QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(value.intValue()));
    m_animation = found && found->isClass("QZModelAnimation") ? found : nullptr;
    if (QZAnimationModelLink* link = linkOf(m_animation)) m_looped = link->isLooped();
}

CCDictionary* QZPAttributeAnimation::linksDictionary() const
{
    CCDictionary* result = QZPAttribute::linksDictionary();
    if (result && m_animation)
        result->setObject(CCString::createWithFormat("%d", static_cast<int>(m_animation->id())), "value");
    return result;
}

void QZPAttributeAnimation::unlinkAll()
{
    if (m_animation) m_animation->unregister();
}

void QZPAttributeAnimation::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributeAnimation*>(source);
    if (!other || !other->m_animation) return;
    m_animation = other->m_animation->duplicate();
    if (QZAnimationModelLink* link = linkOf(m_animation)) m_looped = link->isLooped();
}
