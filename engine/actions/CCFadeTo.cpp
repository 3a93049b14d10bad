#include "engine/actions/CCFadeTo.h"

#include "engine/scene/CCNode.h"

namespace engine {

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity)
{
    auto* action = new CCFadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity)
{
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void CCFadeTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(target)) m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float time)
{
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_target)) {
        const float value = m_fromOpacity + (static_cast<float>(m_toOpacity) - m_fromOpacity) * time;
        rgba->setOpacity(static_cast<GLubyte>(value));
    }
}

} // namespace engine
