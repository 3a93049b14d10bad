/*
 * Applies the snapshot steps to distance, points and coins alike; saving makes a zeroed snapshot
 * when there is none, while restoring only reads it.
 */
#include "services/QZPScoreRecord.h"

namespace {

template <class T> void saveOne(QZPScoreValue<T>& value) { value.ensureSnapshot().session = value.session; }

template <class T> void restoreOne(QZPScoreValue<T>& value)
{
    value.session = value.snapshot ? value.snapshot->session : T(0);
}

} // namespace

void QZPScoreRecord::saveSnapshot()
{
    saveOne(distance);
    saveOne(points);
    saveOne(coins);
}

void QZPScoreRecord::restoreSnapshot()
{
    restoreOne(distance);
    restoreOne(points);
    restoreOne(coins);
}
