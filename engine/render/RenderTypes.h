#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/CCGeometry.h"

namespace engine {

// Plain vertex data shared by everything that submits geometry to the renderer.
struct ccVertex2F {
    float x = 0;
    float y = 0;
};

struct ccVertex3F {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct ccTex2F {
    float u = 0;
    float v = 0;
};

// A vertex colour: premultiplied by its alpha, like every texture of the engine.
struct ccVertexColor4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccVertexColor4B colors;
    ccTex2F texCoords;
};

// Corners of one textured rectangle; drawn as the triangles (tl, bl, tr) and (tr, bl, br).
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

// Blend factors are OpenGL enum values, so callers may pass GL_ONE and friends directly.
constexpr unsigned int kBlendZero = 0;
constexpr unsigned int kBlendOne = 1;
constexpr unsigned int kBlendSrcAlpha = 0x0302;
constexpr unsigned int kBlendOneMinusSrcAlpha = 0x0303;

struct ccBlendFunc {
    unsigned int src = kBlendOne;
    unsigned int dst = kBlendOneMinusSrcAlpha;

    bool operator==(const ccBlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const ccBlendFunc& o) const { return !(*this == o); }
};

// Textures hold premultiplied alpha, so "normal" blending is ONE, ONE_MINUS_SRC_ALPHA.
constexpr unsigned int CC_BLEND_SRC = kBlendOne;
constexpr unsigned int CC_BLEND_DST = kBlendOneMinusSrcAlpha;
constexpr ccBlendFunc kCCBlendFuncPremultiplied{kBlendOne, kBlendOneMinusSrcAlpha};
constexpr ccBlendFunc kCCBlendFuncAdditive{kBlendOne, kBlendOne};
constexpr ccBlendFunc kCCBlendFuncDisable{kBlendOne, kBlendZero};

// Primitive kinds for geometry that objects draw themselves (light fans, trails, debug shapes).
enum class PrimitiveMode { Points, Lines, LineLoop, LineStrip, Triangles, TriangleStrip, TriangleFan };

// Fixed attribute slots of every engine shader.
enum {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};

constexpr const char* kCCAttributeNamePosition = "a_position";
constexpr const char* kCCAttributeNameColor = "a_color";
constexpr const char* kCCAttributeNameTexCoord = "a_texCoord";
constexpr const char* kCCUniformMVPMatrix = "u_MVPMatrix";
constexpr const char* kCCUniformSampler = "u_texture";
constexpr const char* kCCUniformColor = "u_color";

} // namespace engine
