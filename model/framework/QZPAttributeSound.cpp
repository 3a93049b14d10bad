/*
 * Links an attribute to a sound model by id. When links load, the pointer is resolved through the
 * model controller, and it is written back as that id. The model is not retained.
 */
#include "model/framework/QZPAttributeSound.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

using namespace engine;

QZPAttributeSound::QZPAttributeSound(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeSound, option) {}

void QZPAttributeSound::setValue(QZModel* sound)
{
    m_sound = sound;
    valueChanged();
}

void QZPAttributeSound::loadLinks(engine::PropertyListView entry)
{
    QZPAttribute::loadLinks(entry);
    if (!entry) return;
    const engine::PropertyListText value = entry.valueForKey("value");
    // An empty value keeps the current sound; an id that is missing or not a QZModelSound clears
    // it.
    if (!value.length()) return;
    QZModel* found = QZModelController::sharedInstance()->modelById(value.uintValue());
    m_sound = found && found->isClass("QZModelSound") ? found : nullptr;
}

CCDictionary* QZPAttributeSound::linksDictionary() const
{
    CCDictionary* result = QZPAttribute::linksDictionary();
    if (result && m_sound) result->setObject(CCString::createWithFormat("%u", m_sound->id()), "value");
    return result;
}

void QZPAttributeSound::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    // The kind is checked before the cast, and only a successful copy calls valueChanged.
    if (source && source->kind() == kQZPAttributeSound) {
        if (const auto* other = dynamic_cast<const QZPAttributeSound*>(source)) {
            m_sound = other->m_sound;
            valueChanged();
        }
    }
}
