#pragma once

#include "engine/base/PropertyListView.h"

#include <vector>

namespace engine {
class CCDictionary;
}

// A key-frame curve: keys of (in-handle, time, value, out-handle) evaluated as
// a chain of cubic Bezier segments in the value, with the parameter running
// linearly in time; constant before the first and after the last key.
class QZAnimationCurve {
public:
    struct Key {
        float inHandle = 0;
        float time = 0;
        float value = 0;
        float outHandle = 0;
    };

    QZAnimationCurve() = default;
    // An exact clone (keys, handles and preset as they are); `copy` rebuilds instead.
    QZAnimationCurve(const QZAnimationCurve&) = default;
    QZAnimationCurve& operator=(const QZAnimationCurve&) = default;
    virtual ~QZAnimationCurve() = default;

    // Adds the keys of "points" in the file's order and takes "preset".
    virtual void initWithDictionary(engine::PropertyListView dictionary);
    // A new autoreleased dictionary with "points" and "preset".
    virtual engine::CCDictionary* dictionary() const;

    static QZAnimationCurve* createDefault() { return new QZAnimationCurve(); }
    // A new curve given every key of this one through `append`: sorted, later
    // keys of an equal time winning, handles smoothed, preset 4.
    QZAnimationCurve* copy() const;

    // Inserts a key (or flattens the key at exactly that time) and smooths the
    // handles of the interior keys.
    void append(float value, float time);
    float evaluate(float time) const;
    // The frame of each key at 30 frames per second, halves away from zero.
    std::vector<int> keyFrames() const;

    const std::vector<Key>& keys() const { return m_keys; }
    // Adds a key at the end as it is: no sorting, no smoothing (file order).
    void addRawKey(const Key& key) { m_keys.push_back(key); }
    int preset() const { return m_preset; }
    void setPreset(int preset) { m_preset = preset; }

private:
    std::vector<Key> m_keys;
    int m_preset = 4;
};
