#pragma once
// What the self-drawn effects (light, trail, flag) share: their texture (the
// model's effects sprite, else a built-in effect image) and one textured
// draw with the uniform-colour program through the engine's renderer.

#include "engine/render/RenderTypes.h"

#include <array>
#include <string>

namespace engine {
class CCGLProgram;
class CCTexture2D;
} // namespace engine
class QZModel;

namespace effect_drawing {

// The sprite container's effects texture, else `fallback` (a name under the
// data folder, such as "fx/trailMap.png") from the texture cache; null when
// neither loads. Not retained.
engine::CCTexture2D* effectTexture(QZModel* spriteContainer, const std::string& fallback);

// "ShaderPositionTexture_uColor" from the shader cache.
engine::CCGLProgram* texturedColourProgram();

// One draw of `count` vertices (node space) with "u_color" = colour.
void draw(engine::PrimitiveMode mode, engine::CCTexture2D* texture, engine::CCGLProgram* program,
          const std::array<float, 4>& colour, const engine::ccVertex2F* positions, const engine::ccTex2F* texCoords,
          size_t count);

} // namespace effect_drawing
