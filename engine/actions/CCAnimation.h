#pragma once

#include "engine/base/CCObject.h"

namespace engine {

class CCArray;
class CCSpriteFrame;

// A list of animation frames with the length of one delay unit in seconds;
// played by CCAnimate.
class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;

    static CCAnimation* create();
    // Each sprite frame shown for `delay` seconds.
    static CCAnimation* createWithSpriteFrames(CCArray* spriteFrames, float delay = 0.0f);
    // From CCAnimationFrame objects.
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit, unsigned int loops = 1);

    bool initWithSpriteFrames(CCArray* spriteFrames, float delay);
    bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    // Appends a frame of one delay unit.
    void addSpriteFrame(CCSpriteFrame* frame);

    CCArray* getFrames() const { return m_frames; }
    float getTotalDelayUnits() const { return m_totalDelayUnits; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    // One pass, in seconds.
    float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    // Put the sprite's frame of before the animation back when it stops.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }

private:
    CCArray* m_frames;
    float m_totalDelayUnits = 0;
    float m_delayPerUnit = 0;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
