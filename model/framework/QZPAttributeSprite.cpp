/*
 * Links an attribute to a sprite container by id. Each time a container is set or loaded, this
 * attribute's effects flag is handed to it if it is a QZSpriteContainerLink. The pointer is not
 * retained, and the id is written back as a signed decimal.
 */
#include "model/framework/QZPAttributeSprite.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLinks.h"

using namespace engine;

namespace {

void handEffects(QZModel* container, bool useEffects)
{
    if (auto* link = dynamic_cast<QZSpriteContainerLink*>(container)) link->setUseEffects(useEffects);
}

} // namespace

QZPAttributeSprite::QZPAttributeSprite(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeSprite, option) {}

void QZPAttributeSprite::setContainer(QZModel* container)
{
    m_container = container;
    if (container) handEffects(container, m_useEffects);
    // The owning model is told first, and only when there is one, before valueChanged runs.
    if (model()) model()->attributeChanged(this);
    valueChanged();
}

void QZPAttributeSprite::loadLinks(engine::PropertyListView entry)
{
    QZPAttribute::loadLinks(entry);
    if (!entry) return;
    const engine::PropertyListText value = entry.valueForKey("value");
    if (!value.length()) return;
    QZModel* found = QZModelController::sharedInstance()->modelById(value.uintValue());
    if (found && found->isClass("QZModelSpriteContainer")) {
        m_container = found;
        handEffects(found, m_useEffects);
    } else {
        // A missing or wrong-type id clears the link and logs the mismatch; an empty value keeps
        // the current link.
        m_container = nullptr;
        debugLog("[QZPAttributeSprite] - object type id mismatch");
    }
}

CCDictionary* QZPAttributeSprite::linksDictionary() const
{
    CCDictionary* result = QZPAttribute::linksDictionary();
    if (result && m_container)
        result->setObject(CCString::createWithFormat("%d", static_cast<int>(m_container->id())), "value");
    return result;
}

void QZPAttributeSprite::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    // Only the container is copied: the effects flag stays as it was, and neither the effects
    // hand-off nor any notification happens.
    if (const auto* other = dynamic_cast<const QZPAttributeSprite*>(source)) m_container = other->m_container;
}
