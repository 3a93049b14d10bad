/*
 * Stores a colour as four floats and writes every channel on each save, as "%f" text under "r",
 * "g", "b" and "a", which loadValues reads back.
 */
#include "model/framework/QZPAttributeColor.h"

#include "engine/base/Base.h"

using namespace engine;

QZPAttributeColor::QZPAttributeColor(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeColor, option) {}

void QZPAttributeColor::setValue(const QZPColor& color)
{
    m_color = color;
    valueChanged();
}

void QZPAttributeColor::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    // Every channel is overwritten whether or not its key is present, so a partial entry does not
    // keep earlier channels.
    m_color.r = entry.valueForKey("r").floatValue();
    m_color.g = entry.valueForKey("g").floatValue();
    m_color.b = entry.valueForKey("b").floatValue();
    m_color.a = entry.valueForKey("a").floatValue();
}

CCDictionary* QZPAttributeColor::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    result->setObject(CCString::createWithFormat("%f", m_color.r), "r");
    result->setObject(CCString::createWithFormat("%f", m_color.g), "g");
    result->setObject(CCString::createWithFormat("%f", m_color.b), "b");
    result->setObject(CCString::createWithFormat("%f", m_color.a), "a");
    return result;
}

void QZPAttributeColor::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    // A source of another kind leaves the colour unchanged.
    if (const auto* other = dynamic_cast<const QZPAttributeColor*>(source)) m_color = other->m_color;
}
