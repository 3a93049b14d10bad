#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace engine {

class CCTexture2D;

// A rectangle of a texture, as packed in an atlas. `rect` is the frame on the
// texture with the frame's own (unrotated) width and height; a rotated frame
// occupies rect.height x rect.width on the texture, turned 90 degrees clockwise.
// A trimmed frame is smaller than `originalSize`; `offset` moves it from the centre.
class CCSpriteFrame : public CCObject {
public:
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);
    ~CCSpriteFrame() override;

    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);

    CCTexture2D* getTexture() const { return m_texture; }
    void setTexture(CCTexture2D* texture);
    const CCRect& getRect() const { return m_rect; }
    void setRect(const CCRect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const CCPoint& getOffset() const { return m_offset; }
    void setOffset(const CCPoint& offset) { m_offset = offset; }
    const CCSize& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const CCSize& size) { m_originalSize = size; }

    // Same texture, rectangle, rotation, offset and original size.
    bool isEqual(const CCSpriteFrame* other) const;

private:
    CCTexture2D* m_texture = nullptr;
    CCRect m_rect;
    bool m_rotated = false;
    CCPoint m_offset;
    CCSize m_originalSize;
};

} // namespace engine
