#include "model/framework/QZPAttributeEnum.h"

#include "engine/base/Base.h"

using namespace engine;

QZPAttributeEnum::QZPAttributeEnum(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeEnum, option) {}

void QZPAttributeEnum::setValue(const std::string& key)
{
    m_value = key;
    valueChanged();
}

void QZPAttributeEnum::addItem(const std::string& /*label*/, const std::string& key)
{
    if (!m_value.empty()) return;
    m_value = key;
    valueChanged();
}

void QZPAttributeEnum::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    m_value = entry.valueForKey("selectedStringValue").string();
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
