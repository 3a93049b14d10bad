/*
 * Holds a float kept between a minimum and a maximum, a random spread around it, a few flags, and
 * one animation curve per state. Setters clamp and notify; loadValues reads without clamping or
 * notifying; valuesDictionary writes only fields that differ from their defaults, and copyFrom
 * copies value, spread, flags and curves but not the range or the defaults.
 */
#include "model/framework/QZPAttributeFloat.h"

#include "engine/base/Base.h"
#include "model/framework/QZAnimationCurve.h"

#include <cfloat>

using namespace engine;

QZPAttributeFloat::QZPAttributeFloat(QZModel* model, int option)
    : QZPAttribute(model, kQZPAttributeFloat, option), m_minimum(-FLT_MAX), m_maximum(FLT_MAX)
{
}

int QZPAttributeFloat::intValue() const { return saturatingInt(static_cast<double>(m_value)); }

float QZPAttributeFloat::randomValue() const
{
    const float r = static_cast<float>(Random::next());
    // For r between 0 and 32767 the factor runs from -1 to 1: value 10 with spread 2 gives 8 at r
    // = 0, about 10 at r = 16384 and 12 at r = 32767.
    return m_value + m_variableValue * ((r / 32767.0f) * 2.0f - 1.0f);
}

float QZPAttributeFloat::animatedValue(float time, unsigned int state) const
{
    const auto it = m_curves.find(state);
    return it == m_curves.end() || !it->second ? 0.0f : it->second->evaluate(time);
}

float QZPAttributeFloat::clamped(float value) const
{
    const float m = value > m_minimum ? value : m_minimum;
    // The minimum is applied first, so when it exceeds the maximum the maximum wins; a NaN input
    // fails value > m_minimum and comes out as the minimum. With range 0..1, 1.5 gives 1 and -2
    // gives 0.
    return m > m_maximum ? m_maximum : m;
}

void QZPAttributeFloat::setValue(float value, bool silent)
{
    m_value = clamped(value);
    if (!silent) valueChanged();
}

void QZPAttributeFloat::setValueAndDefault(float value)
{
    m_value = clamped(value);
    m_defaultValue = m_value;
}

void QZPAttributeFloat::setIntValue(int value)
{
    m_value = clamped(static_cast<float>(value));
    valueChanged();
}

void QZPAttributeFloat::setVariableValue(float value)
{
    m_variableValue = value;
    valueChanged();
    // The default follows only after listeners were told, so during valueChanged it still holds
    // the old spread.
    m_variableDefault = value;
}

void QZPAttributeFloat::addKeyFrame(float value, float time, unsigned int state)
{
    // operator[] inserts an empty slot for a new state, which is filled with a default curve
    // before the key frame is appended.
    auto& curve = m_curves[state];
    if (!curve) curve.reset(QZAnimationCurve::createDefault());
    curve->append(value, time);
}

void QZPAttributeFloat::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    m_value = entry.valueForKey("value").floatOr(m_value);
    m_variableValue = entry.valueForKey("variableValue").floatOr(m_variableValue);
    m_useDefault = entry.valueForKey("useDefault").boolOr(m_useDefault);
    // Unlike its neighbours this read has no fallback to the current flag.
    m_isEmpty = entry.valueForKey("isEmpty").boolValue();
    m_useDefaultVariable = entry.valueForKey("useDefaultVarible").boolOr(m_useDefaultVariable);
    if (entry.objectForKey("animations")) m_curves = curvesFromArray(entry.arrayForKey("animations"));
}

CCDictionary* QZPAttributeFloat::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    if (m_value != m_defaultValue) result->setObject(CCString::createWithFormat("%f", m_value), "value");
    if (m_variableValue != m_variableDefault)
        result->setObject(CCString::createWithFormat("%f", m_variableValue), "variableValue");
    // Flags are written only when off their defaults: useDefault and the variable flag when false,
    // isEmpty when true.
    if (!m_useDefault) result->setObject(CCString::createWithFormat("%d", 0), "useDefault");
    if (m_isEmpty) result->setObject(CCString::createWithFormat("%d", 1), "isEmpty");
    if (!m_useDefaultVariable) result->setObject(CCString::createWithFormat("%d", 0), "useDefaultVarible");
    if (CCArray* curves = curvesToArray(m_curves)) result->setObject(curves, "animations");
    return result;
}

void QZPAttributeFloat::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributeFloat*>(source);
    if (!other) return;
    m_value = other->m_value;
    m_variableValue = other->m_variableValue;
    m_isEmpty = other->m_isEmpty;
    m_useDefault = other->m_useDefault;
    m_useDefaultVariable = other->m_useDefaultVariable;
    if (!other->m_curves.empty()) m_curves = copyCurveMap(other->m_curves);
}

void QZPAttributeFloat::debugPrint() const { debugLog("name: %s - %f", nameRef().c_str(), m_value); }

std::vector<int> QZPAttributeFloat::curvePoints(unsigned int state) const
{
    const auto it = m_curves.find(state);
    return it == m_curves.end() || !it->second ? std::vector<int>() : it->second->keyFrames();
}

std::vector<QZAnimationCurve*> QZPAttributeFloat::curves(unsigned int state) const
{
    const auto it = m_curves.find(state);
    if (it == m_curves.end() || !it->second) return {};
    return {it->second.get()};
}

void QZPAttributeFloat::setCurves(const std::vector<QZAnimationCurve*>& curves, unsigned int state)
{
    if (curves.empty() || !curves[0]) return;
    // Only the first curve is used and it is deep-copied, so the caller keeps ownership of what it
    // passed; listeners are not notified.
    m_curves[state] = std::make_unique<QZAnimationCurve>(*curves[0]);
}
