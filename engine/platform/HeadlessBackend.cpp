/*
 * Reads time from Clock and steps each frame by the whole animation interval without waiting.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/platform/Clock.h"

namespace engine {

double HeadlessBackend::now() const
{
    return Clock::seconds();
}

float HeadlessBackend::nextFrameDelta(double animationInterval)
{
    return static_cast<float>(animationInterval);
}

} // namespace engine
