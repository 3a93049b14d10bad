#include "engine/actions/CCFadeIn.h"

#include "engine/actions/CCFadeOut.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCTypes.h"

namespace engine {

CCFadeIn* CCFadeIn::create(float duration)
{
    auto* action = new CCFadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void CCFadeIn::update(float time)
{
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_target))
        rgba->setOpacity(static_cast<GLubyte>(255.0f * time));
}

CCFiniteTimeAction* CCFadeIn::reverse() { return CCFadeOut::create(m_duration); }

} // namespace engine
