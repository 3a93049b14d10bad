#include "engine/render/CCGLProgram.h"

#include <GL/glew.h>

#include <cstring>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/GLContext.h"

namespace engine {

namespace {

GLuint compileShader(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        debugLog("[CCGLProgram] shader compile failed: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

CCGLProgram::CCGLProgram() = default;

CCGLProgram::~CCGLProgram()
{
    releaseGL();
}

CCGLProgram* CCGLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource)
{
    auto* program = new CCGLProgram();
    if (!program->initWithVertexShaderByteArray(vertexSource, fragmentSource)) {
        program->release();
        return nullptr;
    }
    program->autorelease();
    return program;
}

bool CCGLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource)
{
    if (!vertexSource || !fragmentSource) return false;
    releaseGL();
    m_vertexSource = vertexSource;
    m_fragmentSource = fragmentSource;
    m_uniforms.clear();
    parseUniforms(m_vertexSource);
    parseUniforms(m_fragmentSource);
    return true;
}

// Collects "uniform <type> <name>;" declarations (one name per declaration,
// optionally with a precision qualifier), each name once, in order of appearance.
void CCGLProgram::parseUniforms(const std::string& source)
{
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != "uniform") continue;
        std::string type, name;
        words >> type;
        if (type == "lowp" || type == "mediump" || type == "highp") words >> type;
        words >> name;
        const size_t end = name.find_first_of(";[ ");
        if (end != std::string::npos) name.resize(end);
        if (name.empty()) continue;
        bool known = false;
        for (const Uniform& u : m_uniforms) known = known || u.name == name;
        if (!known) m_uniforms.push_back({name, type, {}, 0});
    }
}

int CCGLProgram::getUniformLocationForName(const char* name) const
{
    if (!name) return -1;
    for (size_t i = 0; i < m_uniforms.size(); ++i)
        if (m_uniforms[i].name == name) return static_cast<int>(i);
    return -1;
}

CCGLProgram::Uniform* CCGLProgram::uniformAt(int location)
{
    if (location < 0 || static_cast<size_t>(location) >= m_uniforms.size()) return nullptr;
    return &m_uniforms[static_cast<size_t>(location)];
}

void CCGLProgram::setValue(int location, const float* values, int count)
{
    Uniform* u = uniformAt(location);
    if (!u) return;
    u->value.fill(0);
    std::memcpy(u->value.data(), values, sizeof(float) * static_cast<size_t>(count));
    u->componentCount = count;
}

void CCGLProgram::setUniformLocationWith1i(int location, int value)
{
    const float f = static_cast<float>(value);
    setValue(location, &f, 1);
}

void CCGLProgram::setUniformLocationWith1f(int location, float value)
{
    setValue(location, &value, 1);
}

void CCGLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4)
{
    const float v[4] = {f1, f2, f3, f4};
    setValue(location, v, 4);
}

void CCGLProgram::setUniformLocationWith4fv(int location, const float* values, unsigned int count)
{
    if (values && count >= 1) setValue(location, values, 4);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrix, unsigned int count)
{
    if (matrix && count >= 1) setValue(location, matrix, 16);
}

void CCGLProgram::use()
{
    Renderer::current()->useProgram(this, false);
}

void CCGLProgram::setUniformsForBuiltins()
{
    const Renderer::Mat4 mvp = Renderer::current()->modelViewProjection();
    setUniformLocationWithMatrix4fv(getUniformLocationForName(kCCUniformMVPMatrix), mvp.data(), 1);
    Renderer::current()->useProgram(this, true);
}

std::array<float, 4> CCGLProgram::colorUniform() const
{
    const int location = getUniformLocationForName(kCCUniformColor);
    if (location < 0) return {1, 1, 1, 1};
    const Uniform& u = m_uniforms[static_cast<size_t>(location)];
    if (u.componentCount < 4) return {1, 1, 1, 1};
    return {u.value[0], u.value[1], u.value[2], u.value[3]};
}

void CCGLProgram::releaseGL()
{
    if (m_glProgram && m_glGeneration == GLContext::generation()) glDeleteProgram(m_glProgram);
    m_glProgram = 0;
    m_glGeneration = 0;
    m_glLocations.clear();
}

unsigned int CCGLProgram::glProgram()
{
    const unsigned int generation = GLContext::generation();
    if (generation == 0) return 0;
    if (m_glGeneration == generation) return m_glProgram;
    m_glProgram = 0;
    m_glGeneration = generation;
    m_glLocations.assign(m_uniforms.size(), -1);

    const GLuint vs = compileShader(GL_VERTEX_SHADER, m_vertexSource);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, m_fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kCCVertexAttrib_Position, kCCAttributeNamePosition);
    glBindAttribLocation(program, kCCVertexAttrib_Color, kCCAttributeNameColor);
    glBindAttribLocation(program, kCCVertexAttrib_TexCoords, kCCAttributeNameTexCoord);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {0};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        debugLog("[CCGLProgram] link failed: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    m_glProgram = program;
    for (size_t i = 0; i < m_uniforms.size(); ++i)
        m_glLocations[i] = glGetUniformLocation(program, m_uniforms[i].name.c_str());
    return m_glProgram;
}

int CCGLProgram::glLocation(int location) const
{
    if (location < 0 || static_cast<size_t>(location) >= m_glLocations.size()) return -1;
    return m_glLocations[static_cast<size_t>(location)];
}

} // namespace engine
