#pragma once

#include "engine/actions/CCAction.h"

#include <initializer_list>

namespace engine {

// Runs actions side by side; lasts as long as the longest of them.
class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;

    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second);
    // Null when the list is empty or holds a null action.
    static CCSpawn* create(std::initializer_list<CCFiniteTimeAction*> actions);
    bool initWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;

private:
    CCFiniteTimeAction* m_one = nullptr;
    CCFiniteTimeAction* m_two = nullptr;
};

} // namespace engine
