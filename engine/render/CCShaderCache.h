#pragma once

#include <map>
#include <string>

#include "engine/render/CCGLProgram.h"

namespace engine {

// Names of the built-in programs.
constexpr const char* kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kCCShader_PositionColor = "ShaderPositionColor";
constexpr const char* kCCShader_Position_uColor = "ShaderPosition_uColor";
constexpr const char* kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";

// The engine's programs by name. The built-ins are there from the first use:
//  - "ShaderPositionTextureColor": a_position, a_color, a_texCoord (sprites, labels, particles);
//  - "ShaderPositionColor": a_position, a_color (untextured quads);
//  - "ShaderPosition_uColor": a_position, uniform u_color (vec4);
//  - "ShaderPositionTexture_uColor": a_position, a_texCoord, uniform u_color (vec4).
// Every program has the built-in uniform u_MVPMatrix; textured ones sample u_texture.
class CCShaderCache {
public:
    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    ~CCShaderCache();

    // Null for an unknown name.
    CCGLProgram* programForKey(const std::string& key) const;
    // "ShaderPositionTextureColor", without a look-up by name (the draw path asks for it).
    CCGLProgram* spriteProgram() const { return m_spriteProgram; }
    void addProgram(CCGLProgram* program, const std::string& key);
    void loadDefaultShaders();

private:
    CCShaderCache();
    std::map<std::string, CCGLProgram*> m_programs;
    CCGLProgram* m_spriteProgram = nullptr;
};

} // namespace engine
