/*
 * Pairs one sprite frame with the number of delay units it stays on screen; the sprite frame is
 * released when the entry is destroyed.
 */
#include "engine/actions/CCAnimationFrame.h"

#include "engine/render/CCSpriteFrame.h"

namespace engine {

CCAnimationFrame::~CCAnimationFrame() { CC_SAFE_RELEASE(m_spriteFrame); }

CCAnimationFrame* CCAnimationFrame::create(CCSpriteFrame* spriteFrame, float delayUnits)
{
    auto* frame = new CCAnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, delayUnits);
    frame->autorelease();
    return frame;
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits)
{
    assignRetained(m_spriteFrame, spriteFrame);
    m_delayUnits = delayUnits;
    return true;
}

} // namespace engine
