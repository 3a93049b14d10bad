/*
 * Builds and keeps up to date the single quad a sprite draws. Every factory goes through
 * makeSprite, and every init path ends in the three-argument initWithTexture, which resets flips,
 * colour, blend and offset before setting texture and rectangle. setTextureRect is the hub: it
 * stores the rectangle, sets the content size, then recomputes texture coordinates, vertex
 * positions and vertex colours. Flips, frame changes, the inside-frame setting and colour setters
 * re-run all or part of it. draw submits that one quad to the current renderer.
 */
#include "engine/scene/CCSprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Runs the given init on a fresh sprite; a failed init drops the only reference and yields null, a
// successful one autoreleases the sprite.
template <class Init> CCSprite* makeSprite(Init&& init)
{
    auto* sprite = new CCSprite();
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

CCSprite::CCSprite() = default;

CCSprite::~CCSprite()
{
    CC_SAFE_RELEASE(m_texture);
    CC_SAFE_RELEASE(m_program);
}

CCSprite* CCSprite::create()
{
    return makeSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const std::string& file)
{
    return makeSprite([&](CCSprite* s) { return s->initWithFile(file); });
}

CCSprite* CCSprite::create(const std::string& file, const CCRect& rect)
{
    return makeSprite([&](CCSprite* s) { return s->initWithFile(file, rect); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture)
{
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame)
{
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const std::string& name)
{
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrameName(name); });
}

bool CCSprite::init()
{
    // An empty sprite: no texture and a zero rectangle, which draw skips until a rectangle with
    // area is set.
    return initWithTexture(nullptr, CCRectZero, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated)
{
    if (!CCNode::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_flipX = m_flipY = false;
    m_opacity = 255;
    m_color = ccWHITE;
    m_opacityModifyRGB = true;
    m_blendFunc = kCCBlendFuncPremultiplied;
    m_unflippedOffsetFromCenter = CCPointZero;
    m_quad = ccV3F_C4B_T2F_Quad();
    // The texture must be set before the rectangle, because setTextureCoords reads m_texture and
    // leaves the coordinates untouched without one.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture)
{
    // The whole texture becomes the rectangle; a 64 by 32 texture gives (0, 0, 64, 32).
    if (!texture) return false;
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height), false);
}

bool CCSprite::initWithFile(const std::string& file)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    // If the cache gives no texture, the sprite is never initialised and the factory returns null.
    return texture && initWithTexture(texture);
}

bool CCSprite::initWithFile(const std::string& file, const CCRect& rect)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture, rect, false);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame) return false;
    // The init sets the content size to the trimmed rectangle; setDisplayFrame then applies the
    // frame's offset and original size.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const std::string& name)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) {
        debugLog("[CCSprite] no sprite frame \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void CCSprite::setTexture(CCTexture2D* texture)
{
    assignRetained(m_texture, texture);
}

void CCSprite::setShaderProgram(CCGLProgram* program)
{
    assignRetained(m_program, program);
}

void CCSprite::setTextureRect(const CCRect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    // Rotation and rectangle are stored first because setTextureCoords and updateVertices read
    // them, and the content size is set first because updateVertices centres the rectangle in it.
    m_rectRotated = rotated;
    m_rect = rect;
    setContentSize(untrimmedSize);
    setTextureCoords(rect);
    updateVertices();
    updateColor();
}

// Lower-left corner of the drawn rectangle inside the content: centred, moved
// by the frame's offset (mirrored with the flips).
void CCSprite::updateVertices()
{
    // Example: content 100 by 80, rectangle 60 by 40, offset (5, -3) gives a lower-left corner at
    // (25, 17) and an upper-right at (85, 57); with flipX the x becomes -5 + 20 = 15.
    CCPoint relative = m_unflippedOffsetFromCenter;
    if (m_flipX) relative.x = -relative.x;
    if (m_flipY) relative.y = -relative.y;
    const CCSize& content = getContentSize();
    m_offsetPosition.x = relative.x + (content.width - m_rect.size.width) / 2;
    m_offsetPosition.y = relative.y + (content.height - m_rect.size.height) / 2;

    const float x1 = m_offsetPosition.x;
    const float y1 = m_offsetPosition.y;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.vertices = {x1, y1, 0};
    m_quad.br.vertices = {x2, y1, 0};
    m_quad.tl.vertices = {x1, y2, 0};
    m_quad.tr.vertices = {x2, y2, 0};
}

// Texture coordinates have v = 0 at the image's top row. A rotated frame lies
// on the texture turned 90 degrees clockwise, rect.height wide and rect.width high.
void CCSprite::setTextureCoords(const CCRect& rect)
{
    // Without a texture, or with one of zero pixels, the coordinates are left as they were instead
    // of dividing by zero.
    if (!m_texture || m_texture->getPixelsWide() == 0 || m_texture->getPixelsHigh() == 0) return;
    const float atlasWidth = static_cast<float>(m_texture->getPixelsWide());
    const float atlasHeight = static_cast<float>(m_texture->getPixelsHigh());
    // The frame's region on the texture, half a texel in from each edge of
    // more than a texel when the sprite samples inside its frame.
    const float wide = m_rectRotated ? rect.size.height : rect.size.width;
    const float high = m_rectRotated ? rect.size.width : rect.size.height;
    // Example: atlas 256 wide, frame at x 10 and 32 wide, sampled inside: u runs from 10.5/256 to
    // 41.5/256. A frame one texel wide gets no inset, which would shrink it to zero.
    const float insetX = m_samplesInsideFrame && wide > 1 ? 0.5f : 0.0f;
    const float insetY = m_samplesInsideFrame && high > 1 ? 0.5f : 0.0f;
    float left = (rect.origin.x + insetX) / atlasWidth;
    float right = (rect.origin.x + wide - insetX) / atlasWidth;
    float top = (rect.origin.y + insetY) / atlasHeight;
    float bottom = (rect.origin.y + high - insetY) / atlasHeight;

    // A rotated frame's bottom edge runs down the texture's left column, so bl takes (left, top)
    // and br (left, bottom). Flipping in x therefore swaps the v pair and flipping in y swaps the
    // u pair.
    if (m_rectRotated) {
        if (m_flipX) std::swap(top, bottom);
        if (m_flipY) std::swap(left, right);
        m_quad.bl.texCoords = {left, top};
        m_quad.br.texCoords = {left, bottom};
        m_quad.tl.texCoords = {right, top};
        m_quad.tr.texCoords = {right, bottom};
    } else {
        // Unrotated, the bottom corners take the larger v because v grows downward; each flip
        // swaps its own pair.
        if (m_flipX) std::swap(left, right);
        if (m_flipY) std::swap(top, bottom);
        m_quad.bl.texCoords = {left, bottom};
        m_quad.br.texCoords = {right, bottom};
        m_quad.tl.texCoords = {left, top};
        m_quad.tr.texCoords = {right, top};
    }
}

void CCSprite::setSamplesInsideFrame(bool inside)
{
    // Only the coordinates are redone, since vertex positions and colours do not depend on this
    // setting.
    if (inside == m_samplesInsideFrame) return;
    m_samplesInsideFrame = inside;
    setTextureCoords(m_rect);
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame)
{
    if (!frame) return;
    // The offset is stored before setTextureRect, whose updateVertices reads it.
    m_unflippedOffsetFromCenter = frame->getOffset();
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const
{
    // Only texture identity and rectangle are compared; rotation and offset are not checked.
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

CCSpriteFrame* CCSprite::displayFrame() const
{
    // The current content size stands in as the frame's original size.
    return CCSpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffsetFromCenter,
                                            getContentSize());
}

void CCSprite::setFlipX(bool flipX)
{
    if (m_flipX == flipX) return;
    m_flipX = flipX;
    // Re-running setTextureRect with the unchanged content size recomputes the mirrored offset and
    // the swapped coordinates together.
    setTextureRect(m_rect, m_rectRotated, getContentSize());
}

void CCSprite::setFlipY(bool flipY)
{
    if (m_flipY == flipY) return;
    m_flipY = flipY;
    setTextureRect(m_rect, m_rectRotated, getContentSize());
}

void CCSprite::setColor(const ccColor3B& color)
{
    m_color = color;
    updateColor();
}

void CCSprite::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify)
{
    if (m_opacityModifyRGB == modify) return;
    m_opacityModifyRGB = modify;
    updateColor();
}

void CCSprite::updateColor()
{
    ccVertexColor4B c{m_color.r, m_color.g, m_color.b, m_opacity};
    if (m_opacityModifyRGB) {
        // The arithmetic is done in int, so 255 * 255 cannot overflow; colour 200 at opacity 128
        // gives 25600 / 255 = 100.
        c.r = static_cast<uint8_t>(m_color.r * m_opacity / 255);
        c.g = static_cast<uint8_t>(m_color.g * m_opacity / 255);
        c.b = static_cast<uint8_t>(m_color.b * m_opacity / 255);
    }
    // All four corners share one colour, so the tint is flat across the quad.
    m_quad.bl.colors = m_quad.br.colors = m_quad.tl.colors = m_quad.tr.colors = c;
}

void CCSprite::draw()
{
    // A zero or negative size, as left by init(), draws nothing.
    if (m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    Renderer::current()->drawQuads(m_texture, m_program, m_blendFunc, &m_quad, 1);
}

} // namespace engine
