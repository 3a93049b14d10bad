#pragma once

#include "services/QZPScoreValue.h"

// Distance, points and coins of one world (or of the whole game).
struct QZPScoreRecord {
    QZPScoreValue<float> distance;
    QZPScoreValue<int> points;
    QZPScoreValue<int> coins;

    // Remembers the session amounts as the restart point; best and total of
    // the snapshot stay as they are.
    void saveSnapshot();
    // Sets every session back to the restart point (0 without one).
    void restoreSnapshot();
};
