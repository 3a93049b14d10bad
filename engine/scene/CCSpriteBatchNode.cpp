/*
 * Creates a batch node from an image file or a texture and keeps a reference to that texture until
 * the destructor releases it. Creation yields null when the cache cannot load the image or the
 * texture is null.
 */
#include "engine/scene/CCSpriteBatchNode.h"

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    CC_SAFE_RELEASE(m_texture);
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const std::string& file, unsigned int capacity)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    auto* node = new CCSpriteBatchNode();
    if (!node->initWithTexture(texture, capacity)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int /*capacity*/)
{
    // A null texture fails before the node is initialised, and createWithTexture then releases the
    // node.
    if (!texture || !CCNode::init()) return false;
    setTexture(texture);
    return true;
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    assignRetained(m_texture, texture);
}

} // namespace engine
