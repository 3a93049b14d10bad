/*
 * A pure wait: update does nothing, so only the duration matters, and the reverse is another wait
 * of the same length.
 */
#include "engine/actions/CCDelayTime.h"

namespace engine {

CCDelayTime* CCDelayTime::create(float duration)
{
    auto* action = new CCDelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void CCDelayTime::update(float /*time*/) {}

CCFiniteTimeAction* CCDelayTime::reverse() { return create(m_duration); }

} // namespace engine
