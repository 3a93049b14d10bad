/*
 * OpenGL backend of Renderer: batched quads draw with one index buffer built at construction,
 * self-drawn geometry with client-side arrays. It caches the bound texture, program, blend state,
 * enabled arrays and vertex pointers to skip repeated GL calls; m_stateKnown false makes the next
 * prepare send them again. Texture names, uploads and framebuffers come from GLResources, and
 * every call that may bind a texture behind the renderer's back adjusts m_boundTexture. The
 * constructor starts a GLContext generation and calls GL at once, so a context must already be
 * current; the destructor ends that generation.
 */
#include "engine/render/gl/GLRenderer.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLResources.h"

namespace engine {

namespace {

// 16384 quads of 4 vertices: the highest index, 65535, still fits in uint16_t.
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
    // Reached only by values outside the enum's named cases.
    return GL_TRIANGLES;
}

} // namespace

GLRenderer::GLRenderer()
{
    GLContext::begin();
    // Quad q uses vertices 4q .. 4q + 3 as triangles (0, 1, 2) and (2, 1, 3), that is (tl, bl, tr)
    // and (tr, bl, br). Example q = 1: 4, 5, 6, 6, 5, 7.
    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        uint16_t* idx = &indices[q * 6];
        idx[0] = base;
        idx[1] = static_cast<uint16_t>(base + 1);
        idx[2] = static_cast<uint16_t>(base + 2);
        idx[3] = static_cast<uint16_t>(base + 2);
        idx[4] = static_cast<uint16_t>(base + 1);
        idx[5] = static_cast<uint16_t>(base + 3);
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Depth and culling are off, so drawing order decides overlap and either winding shows.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

GLRenderer::~GLRenderer()
{
    // Flushes while the index buffer and white texture still exist, before they are deleted.
    flush();
    if (Renderer::current() == this) Renderer::setCurrent(nullptr);
    if (m_whiteTexture) glDeleteTextures(1, &m_whiteTexture);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    GLContext::end();
}

unsigned int GLRenderer::whiteTexture()
{
    // A 1x1 white texture made on first need; making it binds it, which m_boundTexture records.
    if (!m_whiteTexture) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_whiteTexture);
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        m_boundTexture = m_whiteTexture;
    }
    return m_whiteTexture;
}

bool GLRenderer::prepare(const BatchKey& key, bool /*projectionOnly*/)
{
    // False means nothing is drawn: no program name, or a picture that cannot be decoded. A null
    // texture, or one with no name that has not failed, draws with white.
    const GLuint program = key.program ? GLResources::programName(*key.program) : 0;
    if (!program) return false;
    const GLuint texture = textureName(key.texture);
    // A picture that cannot be decoded draws nothing (no white in its place).
    if (!texture && key.texture && key.texture->decodeFailed()) return false;
    bindTexture(texture ? texture : whiteTexture());
    // Unknown state may have been changed by others, so the buffer bindings are set again.
    if (!m_stateKnown) {
        glBindBuffer(GL_ARRAY_BUFFER, 0); // vertices come from memory, indices from the buffer made once
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    }
    if (program != m_usedProgram) {
        glUseProgram(program);
        m_usedProgram = program;
    }
    // Vertices arrive in world space: the MVP is the projection alone.
    GLResources::sendUniforms(*key.program, projection().data());
    // {ONE, ZERO} turns blending off; glBlendFunc is only sent while blending is on, so m_blend
    // holds the last function sent then.
    const bool blend = !(key.blend == kCCBlendFuncDisable);
    if (!m_stateKnown || blend != m_blending) {
        if (blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        m_blending = blend;
    }
    if (blend && (!m_stateKnown || key.blend.src != m_blend.src || key.blend.dst != m_blend.dst)) {
        glBlendFunc(key.blend.src, key.blend.dst);
        m_blend = key.blend;
    }
    m_stateKnown = true;
    return true;
}

void GLRenderer::bindTexture(unsigned int name)
{
    // Skips only when the state is known; after forgetState every bind goes through.
    if (name == m_boundTexture && m_stateKnown) return;
    if (!m_stateKnown) glActiveTexture(GL_TEXTURE0); // the only unit the renderer uses
    glBindTexture(GL_TEXTURE_2D, name);
    m_boundTexture = name;
}

void GLRenderer::forgetState()
{
    // Clearing the cached names and pointers makes the next prepare and drawBatch send everything
    // again.
    m_stateKnown = false;
    m_arraysKnown = false;
    m_quadVertices = nullptr;
    m_boundTexture = 0;
    m_usedProgram = 0;
}

unsigned int GLRenderer::textureName(CCTexture2D* texture)
{
    // Null gives 0, which prepare turns into the white texture.
    if (!texture) return 0;
    bool bound = false;
    const unsigned int name = GLResources::textureName(*texture, storageRecord(), &bound);
    // An upload or a filter change binds the texture it works on.
    if (bound) m_boundTexture = name;
    return name;
}

bool GLRenderer::uploadAhead(CCTexture2D* texture, size_t& budget)
{
    if (!texture) return true;
    bool bound = false;
    const bool complete = GLResources::uploadAhead(*texture, budget, storageRecord(), &bound);
    // Whatever the next batch draws with is bound again.
    if (bound) m_boundTexture = 0;
    return complete;
}

bool GLRenderer::hasCopy(const CCTexture2D* texture) const
{
    // Null has no copy, unlike the base class, which reports true for every texture.
    return texture && GLResources::hasCopy(*texture);
}

// Storage and rows bind the texture they go to: whatever the next batch draws with is bound again.
void GLRenderer::makeStorage(CCTexture2D* texture)
{
    if (!texture) return;
    GLResources::makeStorage(*texture, storageRecord());
    m_boundTexture = 0;
}

void GLRenderer::sendRows(CCTexture2D* texture, unsigned int firstRow, unsigned int rowCount, const uint8_t* rgba)
{
    if (!texture) return;
    GLResources::sendRows(*texture, firstRow, rowCount, rgba, storageRecord());
    m_boundTexture = 0;
}

void GLRenderer::copyComplete(CCTexture2D* texture)
{
    if (texture) GLResources::copyComplete(*texture);
}

void GLRenderer::dropCopy(CCTexture2D* texture)
{
    if (texture) texture->setBackendResource(nullptr); // its name and any storage go
}

void GLRenderer::drawBatch(const BatchKey& key, const ccV3F_C4B_T2F* vertices, size_t quadCount)
{
    // The base counts one draw call for the whole batch even when it is split below.
    if (!prepare(key, true)) return;
    enableArrays(kPositionArray | kColorArray | kTexCoordArray);
    // Chunks of at most kMaxQuadsPerDraw; each chunk's pointers start at its first vertex, so
    // indices 0 .. n * 4 - 1 reach it. Example 20000 quads: 16384, then 3616.
    for (size_t first = 0; first < quadCount; first += kMaxQuadsPerDraw) {
        const size_t n = std::min(kMaxQuadsPerDraw, quadCount - first);
        const ccV3F_C4B_T2F* v = vertices + first * 4;
        // Batches reuse one buffer: the same address needs no new pointers.
        if (v != m_quadVertices) {
            const auto stride = static_cast<GLsizei>(sizeof(ccV3F_C4B_T2F));
            glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, &v->vertices);
            glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &v->colors);
            glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &v->texCoords);
            m_quadVertices = v;
        }
        // The range spares the driver a scan of the indices for the vertices to copy.
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(n * 4 - 1), static_cast<GLsizei>(n * 6),
                            GL_UNSIGNED_SHORT, nullptr);
    }
}

void GLRenderer::drawGeometry(PrimitiveMode mode, const BatchKey& key, const ccVertex3F* positions,
                              const ccTex2F* texCoords, size_t count)
{
    if (!prepare(key, true)) return;
    enableArrays(kPositionArray | (texCoords ? kTexCoordArray : 0u));
    // The position pointer now points elsewhere, so the next quad batch must set its pointers
    // again.
    m_quadVertices = nullptr;
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, positions);
    // The colour array is disabled, so every vertex gets constant white; the colour comes from the
    // program's u_color.
    glVertexAttrib4f(kCCVertexAttrib_Color, 1, 1, 1, 1);
    if (texCoords)
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    else
        glVertexAttrib2f(kCCVertexAttrib_TexCoords, 0, 0);
    glDrawArrays(glMode(mode), 0, static_cast<GLsizei>(count));
}

void GLRenderer::enableArrays(unsigned int arrays)
{
    const GLuint slots[3] = {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords};
    for (unsigned int i = 0; i < 3; ++i) {
        const unsigned int bit = 1u << i;
        // Bits 0, 1, 2 stand for position, colour and texture coordinates; once known, only bits
        // that change are sent.
        if (m_arraysKnown && (m_enabledArrays & bit) == (arrays & bit)) continue;
        if (arrays & bit) glEnableVertexAttribArray(slots[i]);
        else glDisableVertexAttribArray(slots[i]);
    }
    m_enabledArrays = arrays;
    m_arraysKnown = true;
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
    glBindFramebuffer(GL_FRAMEBUFFER, target ? GLResources::framebufferName(*target, storageRecord()) : 0);
    // Binding another framebuffer leaves the cached state in doubt, so the next prepare sends it
    // all again.
    m_stateKnown = false;
}

void GLRenderer::doUseProgram(CCGLProgram* program, bool withBuiltins)
{
    const GLuint name = program ? GLResources::programName(*program) : 0;
    // A program without a GL name is ignored: nothing is used and the cached state stays.
    if (!name) return;
    glUseProgram(name);
    m_usedProgram = name;
    if (withBuiltins) GLResources::sendUniforms(*program, nullptr);
    // The caller draws by itself from here.
    forgetState();
}

std::vector<uint8_t> GLRenderer::readPixels(int x, int y, int width, int height)
{
    // Flushes so pending quads are in the pixels read.
    flush();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    // Alignment 1 packs rows tightly at width * 4 bytes, matching the buffer size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns rows bottom-up; the copy flips them. Example height 3: output row 0 is read row
    // 2.
    for (int r = 0; r < height; ++r)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - r) * row], row, &topDown[static_cast<size_t>(r) * row]);
    return topDown;
}

} // namespace engine
