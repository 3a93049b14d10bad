/*
 * Owns an offscreen render-target texture and a vertically flipped sprite that shows it. begin
 * makes the texture the renderer's target and pushes the matrix stack. end flushes pending draws,
 * then pops the matrix and the target. m_drawing keeps those two calls paired, so a second begin
 * or a stray end does nothing. clear either clears inside a running pass or wraps its own
 * begin/end, and visit draws the sprite under the node's transform.
 */
#include "engine/scene/CCRenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CCSprite.h"

namespace engine {

CCRenderTexture::CCRenderTexture() = default;

CCRenderTexture::~CCRenderTexture()
{
    // Ending a pass still open undoes begin's pushes on the renderer and matrix stack before the
    // texture is released.
    if (m_drawing) end();
    CC_SAFE_RELEASE(m_sprite);
    CC_SAFE_RELEASE(m_texture);
}

CCRenderTexture* CCRenderTexture::create(int width, int height)
{
    return create(width, height, kCCTexture2DPixelFormat_RGBA8888);
}

CCRenderTexture* CCRenderTexture::create(int width, int height, CCTexture2DPixelFormat format)
{
    auto* texture = new CCRenderTexture();
    // On failure the single reference from new is dropped; on success autorelease hands the node
    // to the pool.
    if (!texture->initWithWidthAndHeight(width, height, format)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool CCRenderTexture::initWithWidthAndHeight(int width, int height, CCTexture2DPixelFormat /*format*/)
{
    if (!CCNode::init()) return false;
    // Sizes are checked before the unsigned casts below, so a width of -1 never becomes
    // 4294967295.
    if (width < 1 || height < 1) {
        debugLog("[CCRenderTexture] invalid size %d x %d", width, height);
        return false;
    }
    auto* texture = new CCTexture2D();
    if (!texture->initAsRenderTarget(static_cast<unsigned int>(width), static_cast<unsigned int>(height))) {
        debugLog("[CCRenderTexture] invalid size %d x %d", width, height);
        texture->release();
        return false;
    }
    // Releasing an earlier texture lets init run again on an existing node without keeping two.
    CC_SAFE_RELEASE(m_texture);
    m_texture = texture;
    CCSprite* sprite = CCSprite::createWithTexture(m_texture);
    if (!sprite) return false;
    sprite->setFlipY(true);
    setSprite(sprite);
    return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite)
{
    assignRetained(m_sprite, sprite);
}

void CCRenderTexture::begin()
{
    // A second begin, or a node without texture, pushes nothing, so the next end matches only the
    // first begin.
    if (m_drawing || !m_texture) return;
    m_drawing = true;
    Renderer::current()->pushRenderTarget(m_texture);
    MatrixStack::push();
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    // m_drawing is false here only when there is no texture; inside an already running pass the
    // current target is still cleared.
    if (m_drawing) Renderer::current()->clear(r, g, b, a);
}

void CCRenderTexture::end()
{
    if (!m_drawing) return;
    m_drawing = false;
    // The flush comes before the pops, so quads queued during the pass land in the texture rather
    // than in the target restored next.
    Renderer::current()->flush();
    MatrixStack::pop();
    // Pops run in reverse order of begin's pushes.
    Renderer::current()->popRenderTarget();
}

void CCRenderTexture::clear(float r, float g, float b, float a)
{
    if (m_drawing) {
        Renderer::current()->clear(r, g, b, a);
        return;
    }
    // Outside a pass, a whole begin, clear and end is made just for the clear.
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::visit()
{
    if (!isVisible()) return;
    // The sprite is visited inside the node's world transform, followed by the node's own draw.
    pushWorldTransform();
    if (m_sprite) m_sprite->visit();
    draw();
    popWorldTransform();
}

} // namespace engine
