#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"

namespace engine {

// A GLSL 1.20 shader program. Its uniforms are read from the sources, so their
// locations are known and values can be set without a GL context; the renderer
// compiles the program at its first draw and sends the stored values then.
// Attributes are bound to fixed slots: a_position 0, a_color 1, a_texCoord 2.
class CCGLProgram : public CCObject {
public:
    struct Uniform {
        std::string name;
        std::string type; // "float", "vec4", "mat4", "sampler2D", ...
        std::array<float, 16> value{};
        int componentCount = 0; // of the value last set; 0 while never set
    };

    CCGLProgram();
    ~CCGLProgram() override;

    static CCGLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);

    // Kept for callers that follow the usual set-up order; attributes are bound
    // by name at link time and the uniforms are known already, so these only report success.
    void addAttribute(const char* /*name*/, unsigned int /*index*/) {}
    bool link() { return !m_vertexSource.empty(); }
    void updateUniforms() {}

    // Location of a uniform declared in the sources; -1 when there is none.
    int getUniformLocationForName(const char* name) const;

    void setUniformLocationWith1i(int location, int value);
    void setUniformLocationWith1f(int location, float value);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith4fv(int location, const float* values, unsigned int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrix, unsigned int count);

    // Makes the program current for a caller's own draw (the renderer sends its
    // pending batch first); `setUniformsForBuiltins` loads the model-view-projection matrix.
    void use();
    void setUniformsForBuiltins();

    // The stored value of the 4-float uniform "u_color" (white when unset).
    std::array<float, 4> colorUniform() const;

    const std::string& vertexSource() const { return m_vertexSource; }
    const std::string& fragmentSource() const { return m_fragmentSource; }
    const std::vector<Uniform>& uniforms() const { return m_uniforms; }
    Uniform* uniformAt(int location);

    // GL side, used by the GL backend only: compiles and links on first call
    // in the current context; 0 (and a log line) on failure.
    unsigned int glProgram();
    int glLocation(int location) const;

private:
    void parseUniforms(const std::string& source);
    void setValue(int location, const float* values, int count);
    void releaseGL();

    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::vector<Uniform> m_uniforms;
    unsigned int m_glProgram = 0;
    unsigned int m_glGeneration = 0;
    std::vector<int> m_glLocations;
};

} // namespace engine
