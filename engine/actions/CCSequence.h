#pragma once

#include "engine/actions/CCAction.h"

#include <initializer_list>

namespace engine {

class CCArray;

// Runs actions one after the other. Built as a chain of pairs; a step that
// jumps past the first action still runs it to its end before the second.
class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;

    static CCSequence* createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second);
    // Null when the list is empty or holds a null action.
    static CCSequence* create(std::initializer_list<CCFiniteTimeAction*> actions);
    static CCSequence* create(CCArray* actions);
    bool initWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;

private:
    CCFiniteTimeAction* m_actions[2] = {nullptr, nullptr};
    float m_split = 0; // progress at which the second action starts
    int m_last = -1;   // the action that ran last, -1 for none
};

} // namespace engine
