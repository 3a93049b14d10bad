#pragma once

#include "engine/actions/CCAction.h"

#include <vector>

namespace engine {

class CCAnimation;
class CCSprite;
class CCSpriteFrame;

// Plays a frame animation on a sprite: each frame is shown from its start
// time (its share of the delay units) until the next one; the animation's
// loops run one after the other within the action's duration. When the
// animation asks for it, the sprite gets its frame of before back on stop.
class CCAnimate : public CCActionInterval {
public:
    ~CCAnimate() override;

    static CCAnimate* create(CCAnimation* animation);
    bool initWithAnimation(CCAnimation* animation);

    CCAnimation* getAnimation() const { return m_animation; }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return m_currentFrame; }

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;

private:
    CCAnimation* m_animation = nullptr;
    std::vector<float> m_splitTimes; // start of each frame within one loop, 0..1
    unsigned int m_nextFrame = 0;
    int m_currentFrame = -1;
    unsigned int m_executedLoops = 0;
    CCSpriteFrame* m_originalFrame = nullptr;
    // The target as a sprite, looked up once at the start; null for any other
    // node (frames are then counted but shown nowhere) and after stop.
    CCSprite* m_sprite = nullptr;
};

} // namespace engine
