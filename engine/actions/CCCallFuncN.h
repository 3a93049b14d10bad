#pragma once

#include "engine/actions/CCCallFunc.h"

namespace engine {

typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
#define callfuncN_selector(_SELECTOR) static_cast<::engine::SEL_CallFuncN>(&_SELECTOR)

// Calls a member function of a target object with the node that runs the action.
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);
    void execute() override;

private:
    SEL_CallFuncN m_callFuncN = nullptr;
};

} // namespace engine
