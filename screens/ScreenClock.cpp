#include "screens/ScreenClock.h"

namespace {
// Frame times add up with rounding; a length counted in whole frames is
// reached on its last frame, not one frame late.
constexpr float kFrameSlack = 1e-4f;
} // namespace

int ScreenClock::advance(float dt)
{
    m_time += dt;
    if (m_state == kOpening && m_time + kFrameSlack >= seconds(m_frames.open)) return kIdle;
    if (m_state == kIdle && m_frames.loopIdle && m_time + kFrameSlack >= seconds(m_frames.idle)) return kIdle;
    return -1;
}
