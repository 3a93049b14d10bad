/*
 * Plays actions in order by nesting pairs. Each sequence holds two retained actions and a split
 * point in its 0..1 progress where the second one takes over. update maps the overall progress
 * onto the current child and finishes or rewinds the other child when progress crosses the split.
 * m_last records which child was started, so stop and later steps know which one is running.
 */
#include "engine/actions/CCSequence.h"

#include "engine/actions/CCDelayTime.h"
#include "engine/base/CCArray.h"

#include <cstddef>
#include <vector>

namespace engine {

namespace {
// Folds the list from the left into nested pairs, so [a, b, c] becomes ((a, b), c). A single
// action is paired with a zero wait so that the result is always a sequence.
CCFiniteTimeAction* chain(const std::vector<CCFiniteTimeAction*>& actions)
{
    if (actions.empty()) return nullptr;
    for (CCFiniteTimeAction* action : actions)
        if (!action) return nullptr;
    if (actions.size() == 1) return CCSequence::createWithTwoActions(actions[0], CCDelayTime::create(0));
    CCFiniteTimeAction* result = actions[0];
    for (size_t i = 1; i < actions.size(); ++i) result = CCSequence::createWithTwoActions(result, actions[i]);
    return result;
}
} // namespace

CCSequence::~CCSequence()
{
    CC_SAFE_RELEASE(m_actions[0]);
    CC_SAFE_RELEASE(m_actions[1]);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    auto* sequence = new CCSequence();
    if (!sequence->initWithTwoActions(first, second)) {
        sequence->release();
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

CCSequence* CCSequence::create(std::initializer_list<CCFiniteTimeAction*> actions)
{
    return static_cast<CCSequence*>(chain(std::vector<CCFiniteTimeAction*>(actions)));
}

CCSequence* CCSequence::create(CCArray* actions)
{
    if (!actions) return nullptr;
    std::vector<CCFiniteTimeAction*> list;
    // Entries that are not finite-time actions become null here, so chain rejects the whole list.
    for (CCObject* object : *actions) list.push_back(dynamic_cast<CCFiniteTimeAction*>(object));
    return static_cast<CCSequence*>(chain(list));
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    if (!first || !second) return false;
    initWithDuration(first->getDuration() + second->getDuration());
    assignRetained(m_actions[0], first);
    assignRetained(m_actions[1], second);
    return true;
}

void CCSequence::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // For example, a 1 s first action and a 3 s second action give a split of 0.25. A zero total
    // duration gives a split of 1.
    m_split = m_duration > 0 ? m_actions[0]->getDuration() / m_duration : 1.0f;
    m_last = -1;
}

void CCSequence::stop()
{
    if (m_last != -1 && m_actions[m_last]->getTarget()) m_actions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float time)
{
    int found = 0;
    float local = 0;
    if (time < m_split) {
        local = m_split > 0 ? time / m_split : 1.0f;
    } else {
        found = 1;
        // A split of 1 means the second action gets no share, so it is sent 1 instead of a
        // division by zero. With a split of 0.25, time 0.625 gives 0.375 / 0.75 = 0.5 for the
        // second action.
        local = m_split >= 1.0f ? 1.0f : (time - m_split) / (1.0f - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first action was jumped over: run it whole.
            m_actions[0]->startWithTarget(m_target);
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    } else if (m_last == 1) {
        // Going backwards (a reversed parent): rewind the second action.
        m_actions[1]->update(0);
        m_actions[1]->stop();
    }

    // A child that is still current and already reports done gets no further update.
    if (found == m_last && m_actions[found]->isDone()) return;
    // A child is started only when the step switches to it; otherwise it keeps its running state.
    if (found != m_last) m_actions[found]->startWithTarget(m_target);
    m_actions[found]->update(local);
    m_last = found;
}

CCFiniteTimeAction* CCSequence::reverse()
{
    CCFiniteTimeAction* second = m_actions[1]->reverse();
    CCFiniteTimeAction* first = m_actions[0]->reverse();
    return second && first ? createWithTwoActions(second, first) : nullptr;
}

} // namespace engine
