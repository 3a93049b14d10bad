/*
 * Runs two actions side by side on the same target and builds longer lists as nested pairs. Both
 * children are started, updated with the same progress and stopped together. The shorter child is
 * padded with a trailing wait so that one shared progress value fits both.
 */
#include "engine/actions/CCSpawn.h"

#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCSequence.h"

#include <algorithm>

namespace engine {

CCSpawn::~CCSpawn()
{
    CC_SAFE_RELEASE(m_one);
    CC_SAFE_RELEASE(m_two);
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    auto* spawn = new CCSpawn();
    if (!spawn->initWithTwoActions(first, second)) {
        spawn->release();
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

CCSpawn* CCSpawn::create(std::initializer_list<CCFiniteTimeAction*> actions)
{
    if (actions.size() == 0) return nullptr;
    for (CCFiniteTimeAction* action : actions)
        if (!action) return nullptr;
    auto it = actions.begin();
    CCFiniteTimeAction* result = *it++;
    // A lone action is paired with a zero wait so that the result is always a spawn.
    if (it == actions.end()) return createWithTwoActions(result, CCDelayTime::create(0));
    for (; it != actions.end(); ++it) result = createWithTwoActions(result, *it);
    return static_cast<CCSpawn*>(result);
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    if (!first || !second) return false;
    const float d1 = first->getDuration();
    const float d2 = second->getDuration();
    initWithDuration(std::max(d1, d2));
    // The shorter one is padded so that both reach their end together.
    if (d1 > d2) second = CCSequence::createWithTwoActions(second, CCDelayTime::create(d1 - d2));
    else if (d2 > d1) first = CCSequence::createWithTwoActions(first, CCDelayTime::create(d2 - d1));
    assignRetained(m_one, first);
    assignRetained(m_two, second);
    return true;
}

void CCSpawn::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void CCSpawn::stop()
{
    if (m_one->getTarget()) m_one->stop();
    if (m_two->getTarget()) m_two->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float time)
{
    m_one->update(time);
    m_two->update(time);
}

} // namespace engine
