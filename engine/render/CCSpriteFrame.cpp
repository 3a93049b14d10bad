/*
 * Creates and compares frame records: a frame retains its texture through setTexture and releases
 * it when destroyed, while its geometry is copied in.
 */
#include "engine/render/CCSpriteFrame.h"

#include "engine/render/CCTexture2D.h"

namespace engine {

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    // The short form describes an untrimmed, unrotated frame: no offset, and an original size
    // equal to the rectangle's.
    return createWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize)
{
    auto* frame = new CCSpriteFrame();
    if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

CCSpriteFrame::~CCSpriteFrame()
{
    CC_SAFE_RELEASE(m_texture);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize)
{
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture)
{
    assignRetained(m_texture, texture);
}

bool CCSpriteFrame::isEqual(const CCSpriteFrame* other) const
{
    // Textures compare by pointer, so frames on two texture objects of one image differ; a null
    // other is never equal.
    return other && other->m_texture == m_texture && other->m_rect == m_rect && other->m_rotated == m_rotated &&
           other->m_offset == m_offset && other->m_originalSize == m_originalSize;
}

} // namespace engine
