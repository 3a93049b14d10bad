#pragma once

#include <cstdint>

namespace engine {

// The one monotonic clock of the engine. Timers that must not follow the
// frame rate read it; tests switch it to manual time and drive it.
class Clock {
public:
    // Seconds since an arbitrary fixed start.
    static double seconds();
    // The same instant in ticks of 100 ns.
    static int64_t ticks();

    // Test seam: from now on the clock stands at `startSeconds` and moves
    // only through `advance`.
    static void useManualTime(double startSeconds = 0.0);
    static void advance(double seconds);
    // Back to the system's monotonic clock.
    static void useSystemTime();
    static bool isManual();

    static constexpr int64_t kTicksPerSecond = 10000000;
};

} // namespace engine
