/*
 * Holds the engine's shader programs by name in one lazily created shared instance, which at
 * construction builds four programs from the GLSL sources below. The map owns one retain per
 * program and gives it up when a key is replaced or the cache is destroyed. spriteProgram is a
 * second, unretained pointer to the textured-colour entry, and addProgram keeps it in step with
 * the map. After purgeSharedShaderCache, the next sharedShaderCache builds a fresh cache with new
 * program objects.
 */
#include "engine/render/CCShaderCache.h"

namespace engine {

namespace {

CCShaderCache* g_shared = nullptr;

// GLSL 1.20 sources. Colours and textures are premultiplied.
const char* const kPositionTextureColorVert = R"(#version 120
uniform mat4 u_MVPMatrix;
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies the vertex colour by the texel; both are premultiplied, so the product is too.
const char* const kPositionTextureColorFrag = R"(#version 120
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionColorVert = R"(#version 120
uniform mat4 u_MVPMatrix;
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_color;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* const kPositionColorFrag = R"(#version 120
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

const char* const kPositionUColorVert = R"(#version 120
uniform mat4 u_MVPMatrix;
attribute vec4 a_position;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
}
)";

// Uses one colour for the whole draw, from u_color, instead of a colour per vertex.
const char* const kPositionUColorFrag = R"(#version 120
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color;
}
)";

const char* const kPositionTextureUColorVert = R"(#version 120
uniform mat4 u_MVPMatrix;
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureUColorFrag = R"(#version 120
uniform sampler2D u_texture;
uniform vec4 u_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = u_color * texture2D(u_texture, v_texCoord);
}
)";

} // namespace

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!g_shared) g_shared = new CCShaderCache();
    return g_shared;
}

void CCShaderCache::purgeSharedShaderCache()
{
    // Programs are released with the cache, so a caller that keeps one past a purge must retain
    // it.
    delete g_shared;
    g_shared = nullptr;
}

CCShaderCache::CCShaderCache()
{
    loadDefaultShaders();
}

CCShaderCache::~CCShaderCache()
{
    for (auto& entry : m_programs) entry.second->release();
}

CCGLProgram* CCShaderCache::programForKey(const std::string& key) const
{
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second;
}

void CCShaderCache::addProgram(CCGLProgram* program, const std::string& key)
{
    if (!program) return;
    // Retaining before the old entry is released keeps the count right when the same program is
    // added again under its key.
    program->retain();
    auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        m_programs[key] = program;
    }
    // This pointer is not retained on its own; it lives as long as the map entry.
    if (key == kCCShader_PositionTextureColor) m_spriteProgram = program;
}

void CCShaderCache::loadDefaultShaders()
{
    const struct {
        const char* key;
        const char* vert;
        const char* frag;
    } builtins[] = {
        {kCCShader_PositionTextureColor, kPositionTextureColorVert, kPositionTextureColorFrag},
        {kCCShader_PositionColor, kPositionColorVert, kPositionColorFrag},
        {kCCShader_Position_uColor, kPositionUColorVert, kPositionUColorFrag},
        {kCCShader_PositionTexture_uColor, kPositionTextureUColorVert, kPositionTextureUColorFrag},
    };
    for (const auto& b : builtins) {
        auto* program = new CCGLProgram();
        program->initWithVertexShaderByteArray(b.vert, b.frag);
        addProgram(program, b.key);
        // Drops the reference from new, leaving the cache's retain.
        program->release();
    }
}

} // namespace engine
