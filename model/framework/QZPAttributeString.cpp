/*
 * Holds a text value with a separate default. Only setValue calls valueChanged. Only the value is
 * loaded, written and copied; the default never is.
 */
#include "model/framework/QZPAttributeString.h"

#include "engine/base/Base.h"

using namespace engine;

QZPAttributeString::QZPAttributeString(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeString, option) {}

void QZPAttributeString::setValue(const std::string& value)
{
    m_value = value;
    valueChanged();
}

// Sets both fields without calling valueChanged.
void QZPAttributeString::setValueAndDefault(const std::string& value)
{
    m_value = value;
    m_defaultValue = value;
}

void QZPAttributeString::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    // The entry's text replaces the current value whole.
    m_value.assign(entry.valueForKey("value").view());
}

CCDictionary* QZPAttributeString::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    result->setObject(CCString::create(m_value), "value");
    return result;
}

void QZPAttributeString::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    if (const auto* other = dynamic_cast<const QZPAttributeString*>(source)) m_value = other->m_value;
}
