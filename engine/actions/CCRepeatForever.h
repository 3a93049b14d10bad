#pragma once

#include "engine/actions/CCAction.h"

namespace engine {

// Runs an interval action again and again until it is stopped; time left
// over at the end of a pass goes into the next one.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;

    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    CCActionInterval* getInnerAction() const { return m_innerAction; }

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    CCFiniteTimeAction* reverse() override;

private:
    CCActionInterval* m_innerAction = nullptr;
};

} // namespace engine
