/*
 * Holds the key of the selected choice as text, always saved under "selectedStringValue", even
 * when empty.
 */
#include "model/framework/QZPAttributeEnum.h"

#include "engine/base/Base.h"

using namespace engine;

QZPAttributeEnum::QZPAttributeEnum(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeEnum, option) {}

void QZPAttributeEnum::setValue(std::string_view key)
{
    m_value = key;
    valueChanged();
}

void QZPAttributeEnum::addItem(std::string_view /*label*/, std::string_view key)
{
    // Only the first added item becomes the selection; later ones are ignored once a key is set.
    if (!m_value.empty()) return;
    m_value = key;
    valueChanged();
}

void QZPAttributeEnum::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    // Unlike the Float, Boolean, Colour and Key loaders, this one notifies listeners after
    // reading.
    m_value.assign(entry.valueForKey("selectedStringValue").view());
    valueChanged();
}

CCDictionary* QZPAttributeEnum::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    result->setObject(CCString::create(m_value), "selectedStringValue");
    return result;
}

void QZPAttributeEnum::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    if (const auto* other = dynamic_cast<const QZPAttributeEnum*>(source)) m_value = other->m_value;
}
