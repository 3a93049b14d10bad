/*
 * Fades from transparent to opaque. Opacity is 255 times progress, truncated, so time 0.5 gives
 * 127; the reverse is a fade-out of equal duration.
 */
#include "engine/actions/CCFadeIn.h"

#include "engine/actions/CCFadeOut.h"

namespace engine {

CCFadeIn* CCFadeIn::create(float duration)
{
    auto* action = new CCFadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void CCFadeIn::update(float time)
{
    if (m_opacityTarget) m_opacityTarget->setOpacity(static_cast<GLubyte>(255.0f * time));
}

CCFiniteTimeAction* CCFadeIn::reverse() { return CCFadeOut::create(m_duration); }

} // namespace engine
