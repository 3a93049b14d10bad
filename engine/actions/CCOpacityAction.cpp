/*
 * Looks up the target's opacity interface once when an action starts and clears it on stop, before
 * the base stop runs.
 */
#include "engine/actions/CCOpacityAction.h"

#include "engine/scene/CCNode.h"

namespace engine {

void CCOpacityAction::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_opacityTarget = dynamic_cast<CCRGBAProtocol*>(target);
}

void CCOpacityAction::stop()
{
    m_opacityTarget = nullptr;
    CCActionInterval::stop();
}

} // namespace engine
