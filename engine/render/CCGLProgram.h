#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/render/BackendResource.h"

namespace engine {

// A GLSL 1.20 shader program. Its uniforms are read from the sources, so their
// locations are known and values can be set without a GL context; the renderer
// compiles the program at its first draw and sends the stored values then,
// and later only those that changed. Attributes are bound to fixed slots:
// a_position 0, a_color 1, a_texCoord 2, and those added with addAttribute.
class CCGLProgram : public CCObject {
public:
    enum class UniformType { Float, Vec2, Vec3, Vec4, Int, Bool, Mat4, Sampler2D, Other };

    struct Uniform {
        std::string name;
        std::string type; // "float", "vec4", "mat4", "sampler2D", ...
        std::array<float, 16> value{};
        int componentCount = 0; // of the value last set; 0 while never set
        UniformType kind = UniformType::Other; // the type, read once
        unsigned int version = 0; // goes up each time the value changes
    };

    CCGLProgram();
    ~CCGLProgram() override;

    static CCGLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);

    // An attribute of the sources bound to a slot of its own at link time
    // (before the first draw). The standard three are bound already.
    void addAttribute(const char* name, unsigned int index);
    const std::vector<std::pair<std::string, unsigned int>>& attributes() const { return m_attributes; }
    // Kept for callers that follow the usual set-up order: the program links
    // at its first draw and the uniforms are known already.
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
    // The location of the model-view-projection matrix; -1 when there is none.
    int mvpLocation() const { return m_mvpLocation; }

    // For the backend that draws with it.
    BackendResource* backendResource() const { return m_backend.get(); }
    void setBackendResource(std::unique_ptr<BackendResource> resource) { m_backend = std::move(resource); }

private:
    void parseUniforms(const std::string& source);
    void setValue(int location, const float* values, int count);

    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::vector<Uniform> m_uniforms;
    std::vector<std::pair<std::string, unsigned int>> m_attributes;
    int m_mvpLocation = -1;
    int m_colorLocation = -1;
    std::unique_ptr<BackendResource> m_backend;
};

} // namespace engine
