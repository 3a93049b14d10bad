/*
 * Builds frame animations: each entry in the owned frame array is an animation frame with a count
 * of delay units, and a running total of units is kept beside it. One pass lasts that total times
 * the delay per unit. The create functions allocate, initialise and autorelease. The init
 * functions set the delay and loop count, then append frames and skip null or wrongly typed
 * entries.
 */
#include "engine/actions/CCAnimation.h"

#include "engine/actions/CCAnimationFrame.h"
#include "engine/base/CCArray.h"
#include "engine/render/CCSpriteFrame.h"

namespace engine {

// The frame array exists from construction on, so init and addSpriteFrame append to it without a
// null check; the destructor releases it.
CCAnimation::CCAnimation() : m_frames(new CCArray()) {}

CCAnimation::~CCAnimation() { m_frames->release(); }

CCAnimation* CCAnimation::create()
{
    auto* animation = new CCAnimation();
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    auto* animation = new CCAnimation();
    animation->initWithSpriteFrames(spriteFrames, delay);
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::create(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    auto* animation = new CCAnimation();
    animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool CCAnimation::initWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    m_delayPerUnit = delay;
    m_loops = 1;
    // Entries that are not sprite frames are skipped. For example, three sprite frames with delay
    // 0.5 give three units and a pass of 1.5 seconds.
    if (spriteFrames)
        for (CCObject* object : *spriteFrames)
            if (auto* frame = dynamic_cast<CCSpriteFrame*>(object)) addSpriteFrame(frame);
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    if (animationFrames) {
        for (CCObject* object : *animationFrames) {
            if (auto* frame = dynamic_cast<CCAnimationFrame*>(object)) {
                m_frames->addObject(frame);
                // Units are added as given, so a frame of 2 units with a delay per unit of 0.1
                // adds 0.2 seconds to a pass.
                m_totalDelayUnits += frame->getDelayUnits();
            }
        }
    }
    return true;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame) return;
    m_frames->addObject(CCAnimationFrame::create(frame, 1.0f));
    m_totalDelayUnits += 1.0f;
}

} // namespace engine
