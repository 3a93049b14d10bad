/*
 * Holds colour stops in a map ordered by position, read from and written to a "gradients" array of
 * dictionaries with "pos", "r", "g", "b" and "a" entries; saving emits stops in ascending position
 * order and leaves the key out when there are none.
 */
#include "model/framework/QZPAttributeGradient.h"

#include "engine/base/Base.h"

#include <cmath>

using namespace engine;

QZPAttributeGradient::QZPAttributeGradient(QZModel* model, int option)
    : QZPAttribute(model, kQZPAttributeGradient, option)
{
}

const QZPColor* QZPAttributeGradient::findStop(float position) const
{
    const auto it = m_stops.find(position);
    // Exact key match: a stop at 0.5 is not found by 0.50001.
    return it == m_stops.end() ? nullptr : &it->second;
}

void QZPAttributeGradient::loadValues(engine::PropertyListView entry)
{
    QZPAttribute::loadValues(entry);
    if (!entry) return;
    const engine::PropertyListView gradients = entry.arrayForKey("gradients");
    // An absent array keeps the current stops; a present one adds to them and replaces any stop at
    // the same position, without clearing the others.
    if (!gradients) return;
    for (const PropertyListView stop : gradients) {
        if (!stop.isDictionary()) continue;
        const float position = stop.valueForKey("pos").floatValue();
        // Every comparison with NaN is false, so the map would treat it as equal to every key.
        if (std::isnan(position)) {
            // NaN has no place in an ordered map of positions.
            debugLog("[QZPAttributeGradient] - skipped a stop without a position");
            continue;
        }
        QZPColor color;
        color.r = stop.valueForKey("r").floatValue();
        color.g = stop.valueForKey("g").floatValue();
        color.b = stop.valueForKey("b").floatValue();
        color.a = stop.valueForKey("a").floatValue();
        // A later entry with the same position overwrites an earlier one.
        m_stops[position] = color;
    }
}

CCDictionary* QZPAttributeGradient::valuesDictionary() const
{
    CCDictionary* result = QZPAttribute::valuesDictionary();
    if (m_stops.empty()) return result;
    CCArray* gradients = CCArray::create();
    for (const auto& [position, color] : m_stops) {
        CCDictionary* stop = CCDictionary::create();
        stop->setObject(CCString::createWithFormat("%f", position), "pos");
        stop->setObject(CCString::createWithFormat("%f", color.r), "r");
        stop->setObject(CCString::createWithFormat("%f", color.g), "g");
        stop->setObject(CCString::createWithFormat("%f", color.b), "b");
        stop->setObject(CCString::createWithFormat("%f", color.a), "a");
        gradients->addObject(stop);
    }
    result->setObject(gradients, "gradients");
    return result;
}

void QZPAttributeGradient::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    if (const auto* other = dynamic_cast<const QZPAttributeGradient*>(source)) m_stops = other->m_stops;
}
