/*
 * Holds the helpers shared by the trail and flag effects. retainTexture resolves and retains a
 * texture. program fetches the cached position-texture shader with a colour uniform. drawStrip
 * sets that colour and submits one textured triangle strip with premultiplied blending.
 */
#include "objects/StripEffectDrawing.h"

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/Renderer.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/catalogue/StripEffectModel.h"

namespace StripEffectDrawing {

engine::CCTexture2D* retainTexture(const StripEffectModel* model, const std::string& fallbackPath)
{
    engine::CCTexture2D* texture = nullptr;
    if (model) {
        // Only a sprite-container image supplies a texture; anything else falls back to the
        // bundled image loaded through the texture cache.
        if (const auto* container = dynamic_cast<const QZModelSpriteContainer*>(model->texture()))
            texture = container->texture();
    }
    if (!texture) texture = engine::CCTextureCache::sharedTextureCache()->addImage(fallbackPath);
    // Retained only when found; the caller must release each non-null result once.
    if (texture) texture->retain();
    return texture;
}

engine::CCGLProgram* program()
{
    return engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTexture_uColor);
}

void drawStrip(engine::CCGLProgram* program, engine::CCTexture2D* texture, float k,
               const engine::ccVertex2F* positions, const engine::ccTex2F* texCoords, int count)
{
    // Fewer than three vertices form no triangle, so nothing is drawn and no uniform is set.
    if (!program || !texture || count < 3) return;
    // Putting the same k in all four channels under premultiplied blending scales colour and alpha
    // together, so k 0.5 draws the strip at half strength.
    program->setUniformLocationWith4f(program->getUniformLocationForName(engine::kCCUniformColor), k, k, k, k);
    engine::Renderer::current()->drawPrimitives(engine::PrimitiveMode::TriangleStrip, texture, program,
                                                engine::kCCBlendFuncPremultiplied, positions, texCoords,
                                                static_cast<size_t>(count));
}

} // namespace StripEffectDrawing
