/*
 * Keeps a shader program's sources and a table of their uniforms, so values can be set before any
 * GL work. Both sources are scanned line by line for uniform declarations, and a uniform's
 * location is its index in that table. Every setter goes through setValue, which stores up to 16
 * floats and raises the version only when the stored floats differ, so the backend can resend just
 * what changed. initWithVertexShaderByteArray must run first, because it builds the table.
 */
#include "engine/render/CCGLProgram.h"

#include <cstring>
#include <sstream>

#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"

namespace engine {

namespace {

// Matches the type word exactly; anything not listed, such as "mat3" or "samplerCube", becomes
// Other.
CCGLProgram::UniformType kindOf(const std::string& type)
{
    using Kind = CCGLProgram::UniformType;
    static const std::pair<const char*, Kind> kinds[] = {
        {"float", Kind::Float}, {"vec2", Kind::Vec2}, {"vec3", Kind::Vec3},   {"vec4", Kind::Vec4},
        {"int", Kind::Int},     {"bool", Kind::Bool}, {"mat4", Kind::Mat4}, {"sampler2D", Kind::Sampler2D}};
    for (const auto& [name, kind] : kinds)
        if (type == name) return kind;
    return Kind::Other;
}

} // namespace

CCGLProgram::CCGLProgram() = default;

CCGLProgram::~CCGLProgram() = default;

// Gives an autoreleased program, or null when either source is null; in that case the new object
// is released at once.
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
    // Drops anything the backend built from the previous sources.
    m_backend.reset();
    m_vertexSource = vertexSource;
    m_fragmentSource = fragmentSource;
    // The table starts empty, so locations fetched before a re-init may now point at other
    // uniforms; a uniform declared in both sources keeps the position of its vertex-shader
    // declaration.
    m_uniforms.clear();
    parseUniforms(m_vertexSource);
    parseUniforms(m_fragmentSource);
    m_mvpLocation = getUniformLocationForName(kCCUniformMVPMatrix);
    m_colorLocation = getUniformLocationForName(kCCUniformColor);
    return true;
}

void CCGLProgram::addAttribute(const char* name, unsigned int index)
{
    if (!name || !*name) return;
    for (auto& attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = index;
            return;
        }
    }
    m_attributes.emplace_back(name, index);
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
        // Cuts at ';', '[' or a space: "u_color;" gives "u_color", and "u_bones[4];" gives
        // "u_bones".
        const size_t end = name.find_first_of(";[ ");
        if (end != std::string::npos) name.resize(end);
        if (name.empty()) continue;
        bool known = false;
        for (const Uniform& u : m_uniforms) known = known || u.name == name;
        if (!known) m_uniforms.push_back({name, type, {}, 0, kindOf(type), 0});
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
    const size_t bytes = sizeof(float) * static_cast<size_t>(count);
    // The same value again is no change: the backend need not send it.
    if (u->componentCount == count && std::memcmp(u->value.data(), values, bytes) == 0) return;
    // Zeroing first leaves nothing of an earlier, longer value behind, as when a 1-float write
    // follows a 4-float one.
    u->value.fill(0);
    std::memcpy(u->value.data(), values, bytes);
    u->componentCount = count;
    // Setting 4f (1, 1, 1, 1) twice in a row raises the version once.
    ++u->version;
}

void CCGLProgram::setUniformLocationWith1i(int location, int value)
{
    // Integers share the float array, so values above 2^24 lose precision.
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
    // Only the first vec4 is kept, whatever count says; a null pointer or a count of 0 changes
    // nothing.
    if (values && count >= 1) setValue(location, values, 4);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrix, unsigned int count)
{
    // Likewise only the first matrix of 16 floats is kept.
    if (matrix && count >= 1) setValue(location, matrix, 16);
}

void CCGLProgram::use()
{
    Renderer::current()->useProgram(this, false);
}

void CCGLProgram::setUniformsForBuiltins()
{
    // The matrix is stored before the program is handed over, so the renderer sees the current
    // value; an unchanged matrix does not raise the version.
    const Renderer::Mat4 mvp = Renderer::current()->modelViewProjection();
    setUniformLocationWithMatrix4fv(getUniformLocationForName(kCCUniformMVPMatrix), mvp.data(), 1);
    Renderer::current()->useProgram(this, true);
}

std::array<float, 4> CCGLProgram::colorUniform() const
{
    // Returns white when the sources declare no colour uniform or it holds fewer than 4 floats, as
    // after a 1f write or before any write.
    if (m_colorLocation < 0) return {1, 1, 1, 1};
    const Uniform& u = m_uniforms[static_cast<size_t>(m_colorLocation)];
    if (u.componentCount < 4) return {1, 1, 1, 1};
    return {u.value[0], u.value[1], u.value[2], u.value[3]};
}

} // namespace engine
