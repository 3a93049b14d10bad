/*
 * Reruns a retained interval action without end. Each step passes the time on to the inner action.
 * When a pass finishes, the inner action is stopped, restarted on the same target and given the
 * time it ran over. isDone is always false, so only an outside stop ends it.
 */
#include "engine/actions/CCRepeatForever.h"

namespace engine {

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_innerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action)
{
    auto* repeat = new CCRepeatForever();
    if (!repeat->initWithAction(action)) {
        repeat->release();
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool CCRepeatForever::initWithAction(CCActionInterval* action)
{
    if (!action) return false;
    assignRetained(m_innerAction, action);
    return true;
}

void CCRepeatForever::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void CCRepeatForever::stop()
{
    if (m_innerAction->getTarget()) m_innerAction->stop();
    CCActionInterval::stop();
}

void CCRepeatForever::step(float dt)
{
    m_innerAction->step(dt);
    if (!m_innerAction->isDone()) return;
    // For example, if the inner action lasts 1 s and its elapsed time reaches 1.2 s, 0.2 s is
    // carried into the fresh pass instead of being dropped.
    const float overshoot = m_innerAction->getElapsed() - m_innerAction->getDuration();
    m_innerAction->stop();
    m_innerAction->startWithTarget(m_target);
    m_innerAction->step(0.0f); // the first step of a pass counts as time 0
    m_innerAction->step(overshoot);
}

CCFiniteTimeAction* CCRepeatForever::reverse()
{
    // The result is null when the inner reverse is not an interval action.
    auto* inner = dynamic_cast<CCActionInterval*>(m_innerAction->reverse());
    return inner ? create(inner) : nullptr;
}

} // namespace engine
