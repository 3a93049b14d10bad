#pragma once

#include <memory>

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

    // The snapshot, made (all zeros) when missing.
    QZPScoreValue& ensureSnapshot()
    {
        if (!snapshot) snapshot = std::make_unique<QZPScoreValue>();
        return *snapshot;
    }
};
