/*
 * Instant action that calls a member function on a target object it retains. update ignores its
 * time and runs execute, which does nothing when the target or selector is null.
 */
#include "engine/actions/CCCallFunc.h"

namespace engine {

CCCallFunc::~CCCallFunc() { CC_SAFE_RELEASE(m_selectorTarget); }

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector)
{
    auto* action = new CCCallFunc();
    action->initWithTarget(selectorTarget);
    action->m_callFunc = selector;
    action->autorelease();
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget)
{
    assignRetained(m_selectorTarget, selectorTarget);
    return true;
}

void CCCallFunc::update(float /*time*/) { execute(); }

void CCCallFunc::execute()
{
    if (m_selectorTarget && m_callFunc) (m_selectorTarget->*m_callFunc)();
}

} // namespace engine
