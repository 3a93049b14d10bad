/*
 * Holds an integer key code, always saved under "value", even when it equals the default.
 */
#include "model/framework/QZPAttributeKey.h"

#include "engine/base/Base.h"

using namespace engine;

QZPAttributeKey::QZPAttributeKey(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeKey, option) {}

void QZPAttributeKey::setValue(int key)
{
    m_value = key;
    valueChanged();
}

void QZPAttributeKey::setValueAndDefault(int key)
{
    m_value = key;
    // Listeners run before the default changes, so they still see the old default.
    valueChanged();
    m_defaultValue = key;
}

void QZPAttributeKey::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    // No fallback: an entry without "value" still overwrites the current key.
    m_value = entry.valueForKey("value").intValue();
}

CCDictionary* QZPAttributeKey::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    result->setObject(CCString::createWithFormat("%d", m_value), "value");
    return result;
}

void QZPAttributeKey::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    // Only the current key is copied; the default stays.
    if (const auto* other = dynamic_cast<const QZPAttributeKey*>(source)) m_value = other->m_value;
}
