/*
 * Stores a 2D point attribute with a base value, a random spread, per-axis empty flags and
 * per-state key-frame curves kept in two maps, one per axis. Values come in through loadValues or
 * copyFrom and go out through valuesDictionary. Animated values, key frames and curve access all
 * look up the state in both maps, and an axis with no curve for a state reads as 0.
 */
#include "model/framework/QZPAttributePoint.h"

#include "engine/base/Base.h"
#include "model/framework/QZAnimationCurve.h"

using namespace engine;

namespace {

// A state with no entry, or an entry whose curve pointer is null, evaluates to 0 rather than
// failing.
float evaluateState(const QZCurveMap& map, float time, unsigned int state)
{
    const auto it = map.find(state);
    return it == map.end() || !it->second ? 0.0f : it->second->evaluate(time);
}

QZAnimationCurve* curveOf(const QZCurveMap& map, unsigned int state)
{
    const auto it = map.find(state);
    return it == map.end() ? nullptr : it->second.get();
}

} // namespace

QZPAttributePoint::QZPAttributePoint(QZModel* model, int option) : QZPAttribute(model, kQZPAttributePoint, option) {}

// Each draw is scaled to a factor in -1..1 (0 gives -1, 32767 gives +1), so a value of 10 with a
// spread of 4 lands between 6 and 14 on that axis.
CCPoint QZPAttributePoint::randomValue() const
{
    const float r1 = static_cast<float>(Random::next()); // y first
    const float r2 = static_cast<float>(Random::next());
    return CCPoint(m_value.x + m_variableValue.x * ((r2 / 32767.0f) * 2.0f - 1.0f),
                   m_value.y + m_variableValue.y * ((r1 / 32767.0f) * 2.0f - 1.0f));
}

CCPoint QZPAttributePoint::animatedValue(float time, unsigned int state) const
{
    return CCPoint(evaluateState(m_curvesX, time, state), evaluateState(m_curvesY, time, state));
}

void QZPAttributePoint::setValue(const CCPoint& value, bool silent)
{
    m_value = value;
    if (!silent) valueChanged();
}

void QZPAttributePoint::setValueAndDefault(const CCPoint& value)
{
    m_value = value;
    m_defaultValue = value;
}

// The first key frame for a state creates a default curve in the slot that operator[] inserts, so
// both axes gain a curve for the state together.
void QZPAttributePoint::addKeyFrame(const CCPoint& value, float time, unsigned int state)
{
    auto& x = m_curvesX[state];
    if (!x) x.reset(QZAnimationCurve::createDefault());
    x->append(value.x, time);
    auto& y = m_curvesY[state];
    if (!y) y.reset(QZAnimationCurve::createDefault());
    y->append(value.y, time);
}

void QZPAttributePoint::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    m_value = entry.valueForKey("value").pointOr(m_value);
    m_variableValue = entry.valueForKey("variableValue").pointOr(m_variableValue);
    // Unlike the point and useDefault keys, the empty flags are read without falling back to the
    // current field.
    m_isXEmpty = entry.valueForKey("isXEmpty").boolValue();
    m_isYEmpty = entry.valueForKey("isYEmpty").boolValue();
    m_useDefault = entry.valueForKey("useDefault").boolOr(m_useDefault);
    // A curve map is replaced only when its key is present, so an entry without animations keeps
    // the curves already held.
    if (entry.objectForKey("animationsX")) m_curvesX = curvesFromArray(entry.arrayForKey("animationsX"));
    if (entry.objectForKey("animationsY")) m_curvesY = curvesFromArray(entry.arrayForKey("animationsY"));
}

CCDictionary* QZPAttributePoint::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    result->setObject(CCString::createWithFormat("{%.3f,%.3f}", m_value.x, m_value.y), "value");
    // The spread and the three flags are written only when they differ from the constructed
    // defaults. Points are printed with three decimals, so (1.5, -2) becomes {1.500,-2.000}.
    if (m_variableValue.x != 0 || m_variableValue.y != 0)
        result->setObject(CCString::createWithFormat("{%.3f,%.3f}", m_variableValue.x, m_variableValue.y),
                          "variableValue");
    if (m_isXEmpty) result->setObject(CCString::createWithFormat("%d", 1), "isXEmpty");
    if (m_isYEmpty) result->setObject(CCString::createWithFormat("%d", 1), "isYEmpty");
    if (!m_useDefault) result->setObject(CCString::createWithFormat("%d", 0), "useDefault");
    if (CCArray* x = curvesToArray(m_curvesX)) result->setObject(x, "animationsX");
    if (CCArray* y = curvesToArray(m_curvesY)) result->setObject(y, "animationsY");
    return result;
}

void QZPAttributePoint::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributePoint*>(source);
    if (!other) return;
    m_value = other->m_value;
    m_variableValue = other->m_variableValue;
    m_isXEmpty = other->m_isXEmpty;
    m_isYEmpty = other->m_isYEmpty;
    m_useDefault = other->m_useDefault;
    // An empty map on the source keeps this attribute's curves instead of clearing them.
    if (!other->m_curvesX.empty()) m_curvesX = copyCurveMap(other->m_curvesX);
    if (!other->m_curvesY.empty()) m_curvesY = copyCurveMap(other->m_curvesY);
}

void QZPAttributePoint::debugPrint() const
{
    debugLog("name: %s - {%f,%f}", nameRef().c_str(), m_value.x, m_value.y);
}

std::vector<int> QZPAttributePoint::curvePoints(unsigned int state) const
{
    QZAnimationCurve* x = curveOf(m_curvesX, state);
    return x ? x->keyFrames() : std::vector<int>();
}

std::vector<QZAnimationCurve*> QZPAttributePoint::curves(unsigned int state) const
{
    QZAnimationCurve* x = curveOf(m_curvesX, state);
    QZAnimationCurve* y = curveOf(m_curvesY, state);
    if (!x || !y) return {};
    return {x, y};
}

void QZPAttributePoint::setCurves(const std::vector<QZAnimationCurve*>& curves, unsigned int state)
{
    // Both curves are copy-constructed, so the caller keeps ownership of what it passed; entries
    // past the second are ignored.
    if (curves.size() < 2 || !curves[0] || !curves[1]) return;
    m_curvesX[state] = std::make_unique<QZAnimationCurve>(*curves[0]);
    m_curvesY[state] = std::make_unique<QZAnimationCurve>(*curves[1]);
}
