#pragma once

#include "engine/actions/CCAction.h"

namespace engine {

typedef void (CCObject::*SEL_CallFunc)();
#define callfunc_selector(_SELECTOR) static_cast<::engine::SEL_CallFunc>(&_SELECTOR)

// Calls a member function of a target object when it runs. The target is
// retained while the action lives.
class CCCallFunc : public CCActionInstant {
public:
    ~CCCallFunc() override;

    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);
    bool initWithTarget(CCObject* selectorTarget);

    CCObject* getTargetCallback() const { return m_selectorTarget; }
    void update(float time) override;
    virtual void execute();

protected:
    CCObject* m_selectorTarget = nullptr;
    SEL_CallFunc m_callFunc = nullptr;
};

} // namespace engine
