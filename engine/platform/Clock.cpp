/*
 * Gives the engine's time in 100 ns ticks, from the system's steady clock or, after useManualTime,
 * from a stored count that only advance moves; seconds divides ticks, so both readings agree in
 * either mode.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
bool g_manual = false;
int64_t g_manualTicks = 0;

int64_t toTicks(double seconds)
{
    // Rounded to the nearest tick: 0.25 s gives 2500000.
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(Clock::kTicksPerSecond)));
}
} // namespace

int64_t Clock::ticks()
{
    if (g_manual) return g_manualTicks;
    using namespace std::chrono;
    const auto since = steady_clock::now().time_since_epoch();
    return duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(since).count();
}

double Clock::seconds()
{
    return static_cast<double>(ticks()) / static_cast<double>(kTicksPerSecond);
}

void Clock::useManualTime(double startSeconds)
{
    g_manual = true;
    g_manualTicks = toTicks(startSeconds);
}

void Clock::advance(double seconds)
{
    g_manualTicks += toTicks(seconds);
}

void Clock::useSystemTime()
{
    g_manual = false;
}

bool Clock::isManual()
{
    return g_manual;
}

} // namespace engine
