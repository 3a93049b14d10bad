/*
 * Keeps a flag plus one animation curve per state, and saves only what differs from the default:
 * the value appears under "value" as 0 or 1 only when it departs from m_defaultValue, and curves
 * only when there are some.
 */
#include "model/framework/QZPAttributeBoolean.h"

#include "engine/base/Base.h"
#include "model/framework/QZAnimationCurve.h"

using namespace engine;

QZPAttributeBoolean::QZPAttributeBoolean(QZModel* model, int option)
    : QZPAttribute(model, kQZPAttributeBoolean, option)
{
}

void QZPAttributeBoolean::setValue(bool value, bool silent)
{
    m_value = value;
    if (!silent) valueChanged();
}

void QZPAttributeBoolean::setValueAndDefault(bool value)
{
    m_value = value;
    m_defaultValue = value;
}

void QZPAttributeBoolean::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    // boolOr keeps the current value when the key is missing; curves are replaced only when an
    // "animations" entry is present.
    m_value = entry.valueForKey("value").boolOr(m_value);
    if (entry.objectForKey("animations")) m_curves = curvesFromArray(entry.arrayForKey("animations"));
}

CCDictionary* QZPAttributeBoolean::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    if (m_value != m_defaultValue) result->setObject(CCString::createWithFormat("%d", m_value ? 1 : 0), "value");
    if (CCArray* curves = curvesToArray(m_curves)) result->setObject(curves, "animations");
    return result;
}

void QZPAttributeBoolean::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributeBoolean*>(source);
    if (!other) return;
    m_value = other->m_value;
    // An empty source map leaves this attribute's own curves in place; the default value is not
    // copied.
    if (!other->m_curves.empty()) m_curves = copyCurveMap(other->m_curves);
}

std::vector<int> QZPAttributeBoolean::curvePoints(unsigned int state) const
{
    const auto it = m_curves.find(state);
    // A missing state and a null curve both give an empty list.
    return it == m_curves.end() || !it->second ? std::vector<int>() : it->second->keyFrames();
}

std::vector<QZAnimationCurve*> QZPAttributeBoolean::curves(unsigned int state) const
{
    const auto it = m_curves.find(state);
    if (it == m_curves.end() || !it->second) return {};
    return {it->second.get()};
}
