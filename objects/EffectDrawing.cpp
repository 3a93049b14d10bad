/*
 * Helpers for effect rendering: choosing a texture, mapping points between node spaces, fetching
 * the position-texture uniform-colour shader, and drawing primitives tinted by one colour.
 */
#include "objects/EffectDrawing.h"

#include "engine/render/CCGLProgram.h"
#include "engine/scene/CCNode.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelLoadCursor.h"

namespace effect_drawing {

engine::CCTexture2D* effectTexture(QZModel* spriteContainer, const std::string& fallback)
{
    // A sprite container's own texture wins. Otherwise the fallback name is resolved under the
    // data path and taken from the texture cache, which loads it only when it is not yet cached.
    if (auto* container = dynamic_cast<QZModelSpriteContainer*>(spriteContainer)) {
        if (engine::CCTexture2D* texture = container->texture()) return texture;
    }
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    const std::string path = QZModelLoadCursor::dataPath(fallback);
    if (engine::CCTexture2D* cached = cache->textureForKey(path)) return cached;
    return cache->addImage(path);
}

engine::CCPoint layerToNode(const engine::CCNode* node, const engine::CCNode* layer, const engine::CCPoint& p)
{
    const engine::CCNode* reference = layer ? layer : node->getParent();
    // With neither a layer nor a parent, only the node's position is subtracted, so its scale and
    // rotation are not applied.
    if (!reference) return p - node->getPosition();
    return node->convertToNodeSpace(reference->convertToWorldSpace(p));
}

engine::CCGLProgram* texturedColourProgram()
{
    return engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTexture_uColor);
}

void draw(engine::PrimitiveMode mode, engine::CCTexture2D* texture, engine::CCGLProgram* program,
          const std::array<float, 4>& colour, const engine::ccVertex2F* positions, const engine::ccTex2F* texCoords,
          size_t count)
{
    if (!program || !texture || count == 0) return;
    const int location = program->getUniformLocationForName("u_color");
    // The colour uniform is set on the program before the draw call that uses it, and the draw
    // uses premultiplied-alpha blending.
    program->setUniformLocationWith4f(location, colour[0], colour[1], colour[2], colour[3]);
    engine::Renderer::current()->drawPrimitives(mode, texture, program, engine::kCCBlendFuncPremultiplied, positions,
                                                texCoords, count);
}

} // namespace effect_drawing
