/*
 * Fades to transparent. Opacity is 255 times the remaining progress, truncated, so time 0.25 gives
 * 191; the reverse is a fade-in of equal duration.
 */
#include "engine/actions/CCFadeOut.h"

#include "engine/actions/CCFadeIn.h"

namespace engine {

CCFadeOut* CCFadeOut::create(float duration)
{
    auto* action = new CCFadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void CCFadeOut::update(float time)
{
    if (m_opacityTarget) m_opacityTarget->setOpacity(static_cast<GLubyte>(255.0f * (1.0f - time)));
}

CCFiniteTimeAction* CCFadeOut::reverse() { return CCFadeIn::create(m_duration); }

} // namespace engine
