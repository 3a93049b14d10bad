#pragma once

#include "engine/actions/CCAction.h"

namespace engine {

// Runs an action a number of times in a row; its duration is the inner
// duration times the count. An instant inner action runs `times` times too.
class CCRepeat : public CCActionInterval {
public:
    ~CCRepeat() override;

    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

    CCFiniteTimeAction* getInnerAction() const { return m_innerAction; }
    // Passes completed so far.
    unsigned int getCompletedCount() const { return m_total; }

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;
    CCFiniteTimeAction* reverse() override;

private:
    CCFiniteTimeAction* m_innerAction = nullptr;
    unsigned int m_times = 0;
    unsigned int m_total = 0;
    float m_nextDt = 0; // progress at which the current pass ends
    bool m_instant = false;
};

} // namespace engine
