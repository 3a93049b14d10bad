/*
 * Keeps key-frame keys and writes them as pairs of point strings. It evaluates a time by blending,
 * with a cubic Bezier, from the last key before the first later key to that later key. append
 * keeps the keys sorted and re-derives the interior handles on each insert. initWithDictionary
 * takes the file's keys and handles unchanged.
 */
#include "model/framework/QZAnimationCurve.h"

#include "engine/base/Base.h"

#include <cmath>

using namespace engine;

void QZAnimationCurve::initWithDictionary(PropertyListView dictionary)
{
    if (!dictionary) return;
    if (const PropertyListView points = dictionary.arrayForKey("points")) {
        // Pairs of points, "{time,value}" then "{in,out}" handles; a value
        // that is not a text reads as zero.
        CCPoint timeValue;
        // Flips on each entry, and a key is pushed on every second point, so an odd count drops
        // the last point.
        bool second = false;
        for (const PropertyListView point : points) {
            const CCPoint read = point.text().pointValue();
            // The second point's x becomes the in-handle and its y the out-handle; the first point
            // gives the time and value.
            if (second) m_keys.push_back(Key{read.x, timeValue.x, timeValue.y, read.y});
            timeValue = read;
            second = !second;
        }
    }
    m_preset = dictionary.valueForKey("preset").intValue();
}

CCDictionary* QZAnimationCurve::dictionary() const
{
    CCDictionary* result = CCDictionary::create();
    CCArray* points = CCArray::createWithCapacity(static_cast<unsigned int>(m_keys.size() * 2));
    for (const Key& key : m_keys) {
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", key.time, key.value));
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", key.inHandle, key.outHandle));
    }
    result->setObject(points, "points");
    result->setObject(CCString::createWithFormat("%d", m_preset), "preset");
    return result;
}

QZAnimationCurve* QZAnimationCurve::copy() const
{
    auto* result = new QZAnimationCurve();
    // Passes value then time, in append's order, so the copy's handles are recomputed, not carried
    // over.
    for (const Key& key : m_keys) result->append(key.value, key.time);
    return result;
}

void QZAnimationCurve::append(float value, float time)
{
    size_t insertAt = m_keys.size();
    for (size_t i = 0; i < m_keys.size(); ++i) {
        // Uses exact float equality, and the old key at that time becomes a flat key.
        if (m_keys[i].time == time) {
            m_keys[i].inHandle = value;
            m_keys[i].value = value;
            m_keys[i].outHandle = value;
            return;
        }
        if (m_keys[i].time > time) {
            insertAt = i;
            break;
        }
    }
    m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(insertAt), Key{value, time, value, value});

    // The end keys keep their handles. For values 0, 10, 0, the middle key gets in = out = 5 and d
    // = 5, so both handles become 10 and the curve flattens at the peak.
    for (size_t j = 1; j + 1 < m_keys.size(); ++j) {
        Key& key = m_keys[j];
        float in = (m_keys[j - 1].value + key.value) * 0.5f;
        float out = (m_keys[j + 1].value + key.value) * 0.5f;
        const float d = ((key.value - out) + (key.value - in)) * 0.5f;
        key.inHandle = in + d;
        key.outHandle = out + d;
    }
}

float QZAnimationCurve::evaluate(float time) const
{
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;

    // The scan stops at the first key later than the time, so unsorted keys
    // from a file still interpolate only towards a strictly later key.
    long last = -1;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].time > time) break;
        last = static_cast<long>(i);
    }
    if (last < 0) return m_keys.front().value;
    if (static_cast<size_t>(last) + 1 >= m_keys.size()) return m_keys[static_cast<size_t>(last)].value;

    const Key& k0 = m_keys[static_cast<size_t>(last)];
    const Key& k1 = m_keys[static_cast<size_t>(last) + 1];
    // The scan leaves k0.time <= time < k1.time, so the divisor is positive and u lies in [0, 1).
    // For example, keys at 1 and 3 with time 2 give u = 0.5.
    const float u = (time - k0.time) / (k1.time - k0.time);
    const float v = 1.0f - u;
    return v * v * v * k0.value + 3.0f * u * v * v * k0.outHandle + 3.0f * u * u * v * k1.inHandle +
           u * u * u * k1.value;
}

std::vector<int> QZAnimationCurve::keyFrames() const
{
    std::vector<int> frames;
    frames.reserve(m_keys.size());
    for (const Key& key : m_keys) {
        // For example, a time of 0.5 gives frame 15.
        const float frame = static_cast<float>(static_cast<double>(key.time) / (1.0 / 30.0));
        frames.push_back(saturatingInt(std::round(static_cast<double>(frame))));
    }
    return frames;
}
