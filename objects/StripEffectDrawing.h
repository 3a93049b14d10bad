#pragma once
// What the trail and the flag share: their texture (the model's "Texture"
// image, else a bundled effect image), retained, and the one draw call of a
// textured triangle strip tinted by a uniform grey-alpha colour.

#include "engine/render/RenderTypes.h"

#include <string>

class StripEffectModel;
namespace engine {
class CCGLProgram;
class CCTexture2D;
}

namespace StripEffectDrawing {

// A retained texture (the caller releases it), or null when none loads.
engine::CCTexture2D* retainTexture(const StripEffectModel* model, const std::string& fallbackPath);
// "ShaderPositionTexture_uColor".
engine::CCGLProgram* program();
// Draws `count` vertices as a strip with the colour (k, k, k, k).
void drawStrip(engine::CCGLProgram* program, engine::CCTexture2D* texture, float k,
               const engine::ccVertex2F* positions, const engine::ccTex2F* texCoords, int count);

} // namespace StripEffectDrawing
