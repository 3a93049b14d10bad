/*
 * Walks a node tree depth-first with an explicit stack, in pre-order. It collects each distinct
 * texture used by sprites, sprite batches and particle systems. Nodes of any other type add no
 * texture, but their children are still walked.
 */
#include "engine/scene/NodeTextures.h"

#include <algorithm>

#include "engine/base/CCArray.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "engine/scene/CCSprite.h"
#include "engine/scene/CCSpriteBatchNode.h"

namespace engine {

namespace {

CCTexture2D* textureOf(CCNode* node)
{
    // Checks run in this order; a node matching none of the three types gives null.
    if (auto* sprite = dynamic_cast<CCSprite*>(node)) return sprite->getTexture();
    if (auto* batch = dynamic_cast<CCSpriteBatchNode*>(node)) return batch->getTexture();
    if (auto* particles = dynamic_cast<CCParticleSystemQuad*>(node)) return particles->getTexture();
    return nullptr;
}

} // namespace

std::vector<CCTexture2D*> texturesOfTree(CCNode* root)
{
    std::vector<CCTexture2D*> textures;
    std::vector<CCNode*> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        CCNode* node = pending.back();
        pending.pop_back();
        CCTexture2D* texture = textureOf(node);
        // The linear search keeps first-seen order and lists a texture once even when many sprites
        // share it.
        if (texture && std::find(textures.begin(), textures.end(), texture) == textures.end())
            textures.push_back(texture);
        // Children in reverse, so that the first is taken next.
        if (CCArray* children = node->getChildren())
            for (unsigned int i = children->count(); i-- > 0;)
                if (auto* child = dynamic_cast<CCNode*>(children->objectAtIndex(i))) pending.push_back(child);
    }
    return textures;
}

} // namespace engine
