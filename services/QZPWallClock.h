#pragma once

#include <cstdint>

// Calendar time in whole seconds since the epoch, 64-bit. Refills are stored
// in it, so they run on across restarts of the program. Tests set the time.
class QZPWallClock {
public:
    static int64_t now();

    // Test seam: the clock stands at `seconds` until set again or released.
    static void setManual(int64_t seconds);
    static void advance(int64_t seconds);
    static void useSystemTime();
};
