#include "engine/actions/CCRepeat.h"

#include <algorithm>

namespace engine {

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_innerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times)
{
    auto* repeat = new CCRepeat();
    if (!repeat->initWithAction(action, times)) {
        repeat->release();
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times)
{
    if (!action) return false;
    initWithDuration(action->getDuration() * static_cast<float>(times));
    m_times = times;
    assignRetained(m_innerAction, action);
    m_instant = dynamic_cast<CCActionInstant*>(action) != nullptr;
    m_total = 0;
    return true;
}

void CCRepeat::startWithTarget(CCNode* target)
{
    m_total = 0;
    m_nextDt = m_duration > 0 ? m_innerAction->getDuration() / m_duration : 1.0f;
    CCActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void CCRepeat::stop()
{
    if (m_innerAction->getTarget()) m_innerAction->stop();
    CCActionInterval::stop();
}

// `time` is the progress over all passes, 0..1; pass k covers
// [k / times, (k + 1) / times].
void CCRepeat::update(float time)
{
    if (m_total >= m_times) return;
    const float passShare = m_duration > 0 ? m_innerAction->getDuration() / m_duration : 1.0f;
    // Finish every pass this step reached (all of them at the end) and start the
    // next: a pass boundary belongs to the pass that begins there.
    while (m_total < m_times && (time >= m_nextDt || time >= 1.0f)) {
        m_innerAction->update(1.0f);
        ++m_total;
        m_innerAction->stop();
        if (m_total < m_times) {
            m_innerAction->startWithTarget(m_target);
            m_nextDt += passShare;
        }
    }
    if (m_total < m_times && !m_instant && passShare > 0) {
        const float passStart = m_nextDt - passShare;
        m_innerAction->update(std::clamp((time - passStart) / passShare, 0.0f, 1.0f));
    }
}

bool CCRepeat::isDone() const { return m_total >= m_times; }

CCFiniteTimeAction* CCRepeat::reverse()
{
    CCFiniteTimeAction* inner = m_innerAction->reverse();
    return inner ? create(inner, m_times) : nullptr;
}

} // namespace engine
