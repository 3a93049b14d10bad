/*
 * Default behaviour of the action bases. A plain action is done at once, an interval action turns
 * frame time into progress, and an instant action reports progress 1 on its step.
 */
#include "engine/actions/CCAction.h"

#include <algorithm>

namespace engine {

CCAction::~CCAction() = default;

bool CCAction::isDone() const
{
    return true;
}

void CCAction::startWithTarget(CCNode* target)
{
    m_originalTarget = target;
    m_target = target;
}

void CCAction::stop()
{
    m_target = nullptr;
}

void CCAction::step(float /*dt*/) {}

void CCAction::update(float /*time*/) {}

CCFiniteTimeAction* CCFiniteTimeAction::reverse()
{
    return nullptr;
}

bool CCActionInterval::initWithDuration(float duration)
{
    // A negative duration counts as zero.
    m_duration = std::max(duration, 0.0f);
    m_elapsed = 0;
    m_firstTick = true;
    return true;
}

bool CCActionInterval::isDone() const
{
    return m_elapsed >= m_duration;
}

void CCActionInterval::startWithTarget(CCNode* target)
{
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

void CCActionInterval::step(float dt)
{
    if (m_firstTick) {
        m_firstTick = false;
        // The first step ignores dt so progress starts at exactly 0. Duration 2 with steps of 0.5
        // reports 0, 0.25, 0.5, 0.75, 1, which is five steps.
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    // A zero duration reports 1 at once; the clamp keeps an overshooting step at 1.
    const float progress = m_duration > 0 ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    update(progress);
}

bool CCActionInstant::isDone() const
{
    return true;
}

void CCActionInstant::step(float /*dt*/)
{
    update(1);
}

void CCActionInstant::update(float /*time*/) {}

} // namespace engine
