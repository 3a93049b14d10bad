#pragma once
// What the self-drawn effects (light, trail, flag) share: their texture (the
// model's effects sprite, else a built-in effect image) and one textured
// draw with the uniform-colour program through the engine's renderer.

#include "engine/render/RenderTypes.h"

#include <array>
#include <string>

#include "engine/base/CCGeometry.h"

namespace engine {
class CCGLProgram;
class CCNode;
class CCTexture2D;
} // namespace engine
class QZModel;

namespace effect_drawing {

// The sprite container's effects texture, else `fallback` (a name under the
// data folder, such as "fx/trailMap.png") from the texture cache; null when
// neither loads. Not retained.
engine::CCTexture2D* effectTexture(QZModel* spriteContainer, const std::string& fallback);

// A point in the layer's coordinates in the node's own (through world
// space, so any parents' transforms are undone); the parent stands in for
// a missing layer.
engine::CCPoint layerToNode(const engine::CCNode* node, const engine::CCNode* layer, const engine::CCPoint& p);

// "ShaderPositionTexture_uColor" from the shader cache.
engine::CCGLProgram* texturedColourProgram();

// One draw of `count` vertices (node space) with "u_color" = colour.
void draw(engine::PrimitiveMode mode, engine::CCTexture2D* texture, engine::CCGLProgram* program,
          const std::array<float, 4>& colour, const engine::ccVertex2F* positions, const engine::ccTex2F* texCoords,
          size_t count);

} // namespace effect_drawing
