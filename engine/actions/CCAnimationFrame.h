#pragma once

#include "engine/base/CCObject.h"

namespace engine {

class CCSpriteFrame;

// One frame of a frame animation: a sprite frame shown for a number of
// delay units (the animation gives the length of one unit).
class CCAnimationFrame : public CCObject {
public:
    ~CCAnimationFrame() override;

    static CCAnimationFrame* create(CCSpriteFrame* spriteFrame, float delayUnits);
    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits);

    CCSpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    float getDelayUnits() const { return m_delayUnits; }

private:
    CCSpriteFrame* m_spriteFrame = nullptr;
    float m_delayUnits = 1;
};

} // namespace engine
