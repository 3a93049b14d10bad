#pragma once

#include <limits>
#include <memory>
#include <type_traits>

// One score amount (distance, points or coins): this play, the best play, all
// plays, and optionally the value at the last restart point. Copies are deep.
template <class T> struct QZPScoreValue {
    T session = 0;
    T best = 0;
    T total = 0;
    std::unique_ptr<QZPScoreValue> snapshot;

    QZPScoreValue() = default;
    QZPScoreValue(const QZPScoreValue& other)
        : session(other.session), best(other.best), total(other.total),
          snapshot(other.snapshot ? std::make_unique<QZPScoreValue>(*other.snapshot) : nullptr)
    {
    }
    QZPScoreValue(QZPScoreValue&&) noexcept = default;
    QZPScoreValue& operator=(QZPScoreValue&&) noexcept = default;

    // Reuses this value's snapshot when both have one, makes one when only the
    // source has one and frees this chain when the source has none.
    QZPScoreValue& operator=(const QZPScoreValue& other)
    {
        if (this == &other) return *this;
        session = other.session;
        best = other.best;
        total = other.total;
        if (!other.snapshot) {
            snapshot.reset();
        } else if (snapshot) {
            *snapshot = *other.snapshot;
        } else {
            snapshot = std::make_unique<QZPScoreValue>(*other.snapshot);
        }
        return *this;
    }

    // A gain of this play: session and total grow (integers saturate) and the
    // best follows the session up.
    void add(T amount)
    {
        session = sum(session, amount);
        total = sum(total, amount);
        if (best < session) best = session;
    }

    // The snapshot, made (all zeros) when missing.
    QZPScoreValue& ensureSnapshot()
    {
        if (!snapshot) snapshot = std::make_unique<QZPScoreValue>();
        return *snapshot;
    }

private:
    static T sum(T a, T b)
    {
        if constexpr (std::is_integral_v<T>) {
            T result;
            if (!__builtin_add_overflow(a, b, &result)) return result;
            return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
        } else {
            return a + b;
        }
    }
};
