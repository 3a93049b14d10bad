// The sprite shader the raw-GL floors draw with: position, colour and
// texture coordinates, a projection matrix in "u_projection", one texture.
#pragma once

namespace bench {

inline const char* const kRawSpriteVertexShader = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

inline const char* const kRawSpriteFragmentShader = R"(#version 120
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); })";

} // namespace bench
