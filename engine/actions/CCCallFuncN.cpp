/*
 * Callback action that hands the node running it (m_target) to the selector. It keeps its own
 * selector field, and the base's plain selector stays null.
 */
#include "engine/actions/CCCallFuncN.h"

namespace engine {

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector)
{
    auto* action = new CCCallFuncN();
    action->initWithTarget(selectorTarget);
    action->m_callFuncN = selector;
    action->autorelease();
    return action;
}

void CCCallFuncN::execute()
{
    CCObject* receiver = m_selectorTarget;
    const SEL_CallFuncN selector = m_callFuncN;
    if (receiver && selector) (receiver->*selector)(m_target);
}

} // namespace engine
