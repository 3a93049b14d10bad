/*
 * Gives the current calendar second from the system clock, or a fixed value while manual mode is
 * on; advance moves that value even while manual mode is off.
 */
#include "services/QZPWallClock.h"

#include <ctime>

namespace {
bool gManual = false;
int64_t gManualSeconds = 0;
}

int64_t QZPWallClock::now()
{
    if (gManual) return gManualSeconds;
    return static_cast<int64_t>(std::time(nullptr));
}

void QZPWallClock::setManual(int64_t seconds)
{
    gManual = true;
    gManualSeconds = seconds;
}

void QZPWallClock::advance(int64_t seconds) { gManualSeconds += seconds; }

void QZPWallClock::useSystemTime() { gManual = false; }
