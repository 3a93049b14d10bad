/*
 * Fades from the opacity the target has when the action starts to a fixed goal, linearly on each
 * update.
 */
#include "engine/actions/CCFadeTo.h"

namespace engine {

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity)
{
    auto* action = new CCFadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity)
{
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void CCFadeTo::startWithTarget(CCNode* target)
{
    CCOpacityAction::startWithTarget(target);
    // The start value is read on every start rather than at creation, so each run begins from the
    // opacity the node has at that moment.
    if (m_opacityTarget) m_fromOpacity = m_opacityTarget->getOpacity();
}

void CCFadeTo::update(float time)
{
    if (!m_opacityTarget) return;
    // For example, from 200 to 100 at time 0.25 this gives 175. The difference is taken in float,
    // so a goal below the start does not wrap around as unsigned bytes.
    const float value = m_fromOpacity + (static_cast<float>(m_toOpacity) - m_fromOpacity) * time;
    m_opacityTarget->setOpacity(static_cast<GLubyte>(value));
}

} // namespace engine
