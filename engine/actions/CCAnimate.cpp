/*
 * Plays a CCAnimation on a sprite target as an interval action. initWithAnimation sets the
 * duration to one loop's length times the loop count, and turns each frame's delay units into its
 * start as a fraction of a loop. update maps progress to a loop and a fraction of it, then shows
 * every frame whose start has passed since the last one shown. startWithTarget keeps the sprite's
 * frame when the animation asks for a restore, and stop puts it back.
 */
#include "engine/actions/CCAnimate.h"

#include "engine/actions/CCAnimation.h"
#include "engine/actions/CCAnimationFrame.h"
#include "engine/base/CCArray.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/scene/CCSprite.h"

#include <cmath>

namespace engine {

CCAnimate::~CCAnimate()
{
    CC_SAFE_RELEASE(m_animation);
    CC_SAFE_RELEASE(m_originalFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* animation)
{
    auto* animate = new CCAnimate();
    if (!animate->initWithAnimation(animation)) {
        animate->release();
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool CCAnimate::initWithAnimation(CCAnimation* animation)
{
    if (!animation) return false;
    const float singleDuration = animation->getDuration();
    initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    assignRetained(m_animation, animation);
    m_splitTimes.clear();
    const float totalUnits = animation->getTotalDelayUnits();
    float units = 0;
    for (CCObject* object : *animation->getFrames()) {
        // Delay units 1, 1, 2 give split times 0, 0.25 and 0.5; a total of 0 puts every frame at
        // 0.
        m_splitTimes.push_back(totalUnits > 0 ? units / totalUnits : 0.0f);
        units += static_cast<CCAnimationFrame*>(object)->getDelayUnits();
    }
    return true;
}

void CCAnimate::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    CC_SAFE_RELEASE_NULL(m_originalFrame);
    // A target that is not a sprite leaves m_sprite null, so update tracks frames without showing
    // them.
    m_sprite = dynamic_cast<CCSprite*>(target);
    if (m_animation->getRestoreOriginalFrame() && m_sprite) assignRetained(m_originalFrame, m_sprite->displayFrame());
    m_nextFrame = 0;
    m_currentFrame = -1;
    m_executedLoops = 0;
}

void CCAnimate::stop()
{
    if (m_animation->getRestoreOriginalFrame() && m_sprite && m_originalFrame)
        m_sprite->setDisplayFrame(m_originalFrame);
    CC_SAFE_RELEASE_NULL(m_originalFrame);
    m_sprite = nullptr;
    CCActionInterval::stop();
}

void CCAnimate::update(float time)
{
    const unsigned int loops = m_animation->getLoops();
    // Within the action: which loop we are in and how far into it.
    if (time < 1.0f) {
        // With 3 loops, progress 0.5 becomes 1.5: loop 1, half-way in. Entering a new loop resets
        // m_nextFrame so its frames play again.
        time *= static_cast<float>(loops);
        const auto loopNumber = static_cast<unsigned int>(time);
        if (loopNumber > m_executedLoops) {
            m_nextFrame = 0;
            ++m_executedLoops;
        }
        time = std::fmod(time, 1.0f);
    }
    CCArray* frames = m_animation->getFrames();
    const unsigned int count = frames->count();
    // The walk starts at m_nextFrame, so a frame already shown in this loop is not set again. It
    // stops at the first frame starting later, and the last frame set is the latest one passed.
    for (unsigned int i = m_nextFrame; i < count; ++i) {
        if (m_splitTimes[i] > time) break;
        if (m_sprite)
            m_sprite->setDisplayFrame(static_cast<CCAnimationFrame*>(frames->objectAtIndex(i))->getSpriteFrame());
        m_currentFrame = static_cast<int>(i);
        m_nextFrame = i + 1;
    }
}

CCFiniteTimeAction* CCAnimate::reverse()
{
    // The reverse has the frames in reverse order with the same delay per unit, loop count and
    // restore setting.
    auto* frames = CCArray::create();
    const CCArray* own = m_animation->getFrames();
    for (unsigned int i = own->count(); i > 0; --i) frames->addObject(own->objectAtIndex(i - 1));
    auto* animation = CCAnimation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    animation->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(animation);
}

} // namespace engine
