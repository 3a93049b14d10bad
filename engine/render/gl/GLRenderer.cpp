#include "engine/render/gl/GLRenderer.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/gl/GLContext.h"

namespace engine {

namespace {

constexpr size_t kMaxQuadsPerDraw = 65536 / 4; // 16-bit indices

GLenum glMode(PrimitiveMode mode)
{
    switch (mode) {
    case PrimitiveMode::Points: return GL_POINTS;
    case PrimitiveMode::Lines: return GL_LINES;
    case PrimitiveMode::LineLoop: return GL_LINE_LOOP;
    case PrimitiveMode::LineStrip: return GL_LINE_STRIP;
    case PrimitiveMode::Triangles: return GL_TRIANGLES;
    case PrimitiveMode::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveMode::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Sends the program's stored uniform values; the MVP is replaced by `mvp` when given.
void sendUniforms(CCGLProgram* program, const float* mvp)
{
    for (size_t i = 0; i < program->uniforms().size(); ++i) {
        const CCGLProgram::Uniform& u = program->uniforms()[i];
        const GLint location = program->glLocation(static_cast<int>(i));
        if (location < 0) continue;
        if (u.name == kCCUniformMVPMatrix) {
            if (mvp) glUniformMatrix4fv(location, 1, GL_FALSE, mvp);
            else if (u.componentCount == 16) glUniformMatrix4fv(location, 1, GL_FALSE, u.value.data());
            continue;
        }
        if (u.type == "sampler2D") {
            glUniform1i(location, u.componentCount ? static_cast<GLint>(u.value[0]) : 0);
            continue;
        }
        if (u.componentCount == 0) continue;
        if (u.type == "vec4") glUniform4fv(location, 1, u.value.data());
        else if (u.type == "vec3") glUniform3fv(location, 1, u.value.data());
        else if (u.type == "vec2") glUniform2fv(location, 1, u.value.data());
        else if (u.type == "float") glUniform1f(location, u.value[0]);
        else if (u.type == "int" || u.type == "bool") glUniform1i(location, static_cast<GLint>(u.value[0]));
        else if (u.type == "mat4") glUniformMatrix4fv(location, 1, GL_FALSE, u.value.data());
    }
}

} // namespace

GLRenderer::GLRenderer()
{
    GLContext::begin();
    m_indices.resize(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        uint16_t* idx = &m_indices[q * 6];
        idx[0] = base;
        idx[1] = static_cast<uint16_t>(base + 1);
        idx[2] = static_cast<uint16_t>(base + 2);
        idx[3] = static_cast<uint16_t>(base + 2);
        idx[4] = static_cast<uint16_t>(base + 1);
        idx[5] = static_cast<uint16_t>(base + 3);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

GLRenderer::~GLRenderer()
{
    flush();
    if (Renderer::current() == this) Renderer::setCurrent(nullptr);
    if (m_whiteTexture) glDeleteTextures(1, &m_whiteTexture);
    GLContext::end();
}

unsigned int GLRenderer::whiteTexture()
{
    if (!m_whiteTexture) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_whiteTexture);
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    return m_whiteTexture;
}

bool GLRenderer::prepare(const BatchKey& key, bool /*projectionOnly*/)
{
    const GLuint program = key.program ? key.program->glProgram() : 0;
    if (!program) return false;
    glActiveTexture(GL_TEXTURE0);
    const GLuint texture = key.texture ? key.texture->getName() : 0;
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture());
    glUseProgram(program);
    // Vertices arrive in world space: the MVP is the projection alone.
    sendUniforms(key.program, projection().data());
    if (key.blend == kCCBlendFuncDisable) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(key.blend.src, key.blend.dst);
    }
    return true;
}

void GLRenderer::drawBatch(const BatchKey& key, const ccV3F_C4B_T2F* vertices, size_t quadCount)
{
    if (!prepare(key, true)) return;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    for (size_t first = 0; first < quadCount; first += kMaxQuadsPerDraw) {
        const size_t n = std::min(kMaxQuadsPerDraw, quadCount - first);
        const ccV3F_C4B_T2F* v = vertices + first * 4;
        const auto stride = static_cast<GLsizei>(sizeof(ccV3F_C4B_T2F));
        glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, &v->vertices);
        glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &v->colors);
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &v->texCoords);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, m_indices.data());
    }
    glDisableVertexAttribArray(kCCVertexAttrib_Color);
    glDisableVertexAttribArray(kCCVertexAttrib_TexCoords);
}

void GLRenderer::drawGeometry(PrimitiveMode mode, const BatchKey& key, const ccVertex3F* positions,
                              const ccTex2F* texCoords, size_t count)
{
    if (!prepare(key, true)) return;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, positions);
    glDisableVertexAttribArray(kCCVertexAttrib_Color);
    glVertexAttrib4f(kCCVertexAttrib_Color, 1, 1, 1, 1);
    if (texCoords) {
        glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    } else {
        glDisableVertexAttribArray(kCCVertexAttrib_TexCoords);
        glVertexAttrib2f(kCCVertexAttrib_TexCoords, 0, 0);
    }
    glDrawArrays(glMode(mode), 0, static_cast<GLsizei>(count));
    glDisableVertexAttribArray(kCCVertexAttrib_TexCoords);
}

void GLRenderer::doClear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::applyViewport()
{
    const auto vp = viewport();
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

void GLRenderer::bindTarget(CCTexture2D* target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebufferName() : 0);
}

void GLRenderer::doUseProgram(CCGLProgram* program, bool withBuiltins)
{
    const GLuint name = program ? program->glProgram() : 0;
    if (!name) return;
    glUseProgram(name);
    if (withBuiltins) sendUniforms(program, nullptr);
}

std::vector<uint8_t> GLRenderer::readPixels(int x, int y, int width, int height)
{
    flush();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - r) * row], row, &topDown[static_cast<size_t>(r) * row]);
    return topDown;
}

} // namespace engine
