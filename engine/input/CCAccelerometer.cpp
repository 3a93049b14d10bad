/*
 * Hands each reading to the current delegate as a CCAcceleration on the stack, or drops it when no
 * delegate is set.
 */
#include "engine/input/CCAccelerometer.h"

namespace engine {

void CCAccelerometer::update(double x, double y, double z, double timestamp)
{
    if (!m_delegate) return;
    CCAcceleration reading{x, y, z, timestamp};
    m_delegate->didAccelerate(&reading);
}

} // namespace engine
