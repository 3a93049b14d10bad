/*
 * Gathers the quads that drawQuads receives into one pending vertex list, already moved into world
 * space by the model-view matrix current at each call. flush hands that list to the backend's
 * drawBatch as a single draw call while texture, program and blend stay the same. Every change of
 * state (clear, projection, viewport, target, program, frame bracket) flushes first, so each batch
 * is drawn under the state it was gathered in. The pending key retains its texture and program
 * until it is released. current() falls back to a function-local headless renderer when none is
 * installed.
 */
#include "engine/render/Renderer.h"

#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/ModelView.h"
#include "engine/render/headless/HeadlessRenderer.h"

namespace engine {

namespace {

// The installed renderer, not owned; its destructor resets this to null so current() never returns
// a destroyed one.
Renderer* g_current = nullptr;

// Made on first use and kept until the process exits, so the pointer it returns stays valid.
Renderer* sharedHeadless()
{
    static HeadlessRenderer renderer;
    return &renderer;
}

// Affine part of a column-major 4x4 matrix applied to a point; the engine's
// model-view matrices are affine, so w stays 1.
inline ccVertex3F transformPoint(const Renderer::Mat4& m, float x, float y, float z)
{
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

// Column-major product a * b: a[k * 4 + row] is row `row`, column k of a, so each result element
// is a's row times b's column.
Renderer::Mat4 multiply(const Renderer::Mat4& a, const Renderer::Mat4& b)
{
    Renderer::Mat4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    return r;
}

// Exact float comparison: a matrix with any rounding noise counts as not identity and simply takes
// the transform path.
bool isIdentity(const Renderer::Mat4& m)
{
    static const Renderer::Mat4 identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return m == identity;
}

} // namespace

Renderer* Renderer::current()
{
    return g_current ? g_current : sharedHeadless();
}

// The outgoing renderer flushes first, so its pending quads are drawn by it rather than lost.
// Installing the renderer already current returns early and flushes nothing.
void Renderer::setCurrent(Renderer* renderer)
{
    if (g_current == renderer) return;
    if (g_current) g_current->flush();
    g_current = renderer;
}

Renderer::Renderer() : m_projection(orthographic(1, 1)) {}

// Pending quads are not drawn here; only the key's retains are given back.
Renderer::~Renderer()
{
    releasePendingKey();
    if (g_current == this) g_current = nullptr;
}

// Example for width 800: m[0] = 2 / 800, so x = 0 maps to -1 and x = 800 to 1; depth -1024 .. 1024
// gives m[14] = 0. A size of zero or less becomes 1, which avoids a division by zero.
Renderer::Mat4 Renderer::orthographic(float width, float height)
{
    const float w = width > 0 ? width : 1;
    const float h = height > 0 ? height : 1;
    const float nearZ = -1024, farZ = 1024;
    Mat4 m{};
    m[0] = 2 / w;
    m[5] = 2 / h;
    m[10] = -2 / (farZ - nearZ);
    m[12] = -1;
    m[13] = -1;
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    m[15] = 1;
    return m;
}

// The new key is retained before the old one is released, so a texture or program named by both
// never drops to a zero count in between.
void Renderer::setPendingKey(const BatchKey& key)
{
    CC_SAFE_RETAIN(key.texture);
    CC_SAFE_RETAIN(key.program);
    releasePendingKey();
    m_pendingKey = key;
    m_hasPendingKey = true;
}

void Renderer::releasePendingKey()
{
    // Returns early without a key, so a second call releases nothing twice.
    if (!m_hasPendingKey) return;
    CC_SAFE_RELEASE(m_pendingKey.texture);
    CC_SAFE_RELEASE(m_pendingKey.program);
    m_pendingKey = BatchKey();
    m_hasPendingKey = false;
}

void Renderer::drawQuads(CCTexture2D* texture, CCGLProgram* program, const ccBlendFunc& blend,
                         const ccV3F_C4B_T2F_Quad* quads, size_t count)
{
    if (!quads || count == 0) return;
    if (texture && texture->decodeFailed()) return; // its picture is dropped: nothing in its place
    // The sprite shader replaces null before the key comparison, so a null program and the sprite
    // shader batch together.
    if (!program) program = CCShaderCache::sharedShaderCache()->spriteProgram();

    const bool sameKey = m_hasPendingKey && m_pendingKey.texture == texture && m_pendingKey.program == program &&
                         m_pendingKey.blend == blend;
    if (!sameKey) {
        flush();
        setPendingKey({texture, program, blend});
    }

    // Each call bakes its quads with the model-view of that moment; later changes to the matrix
    // stack leave quads already pending untouched.
    const Mat4 mv = currentModelView();
    const bool identity = isIdentity(mv);
    const size_t first = m_pending.size();
    // Four vertices a quad in the order tl, bl, tr, br, the order the backend's index pattern
    // expects.
    m_pending.resize(first + count * 4);
    ccV3F_C4B_T2F* out = m_pending.data() + first;
    for (size_t i = 0; i < count; ++i) {
        const ccV3F_C4B_T2F* corners[4] = {&quads[i].tl, &quads[i].bl, &quads[i].tr, &quads[i].br};
        for (const ccV3F_C4B_T2F* c : corners) {
            *out = *c;
            // Only the position is transformed; colour and texture coordinates come from the
            // corner copied just above.
            if (!identity) out->vertices = transformPoint(mv, c->vertices.x, c->vertices.y, c->vertices.z);
            ++out;
        }
    }
}

void Renderer::drawPrimitives(PrimitiveMode mode, CCTexture2D* texture, CCGLProgram* program,
                              const ccBlendFunc& blend, const ccVertex2F* positions, const ccTex2F* texCoords,
                              size_t count)
{
    // Unlike drawQuads, a null program draws nothing. The flush keeps the pending quads ahead of
    // this geometry in drawing order.
    if (!positions || count == 0 || !program) return;
    flush();
    const Mat4 mv = currentModelView();
    m_scratchPositions.resize(count);
    // Points get z = 0; the scratch vector is reused across calls.
    for (size_t i = 0; i < count; ++i) m_scratchPositions[i] = transformPoint(mv, positions[i].x, positions[i].y, 0);
    countDrawCall();
    drawGeometry(mode, {texture, program, blend}, m_scratchPositions.data(), texCoords, count);
}

void Renderer::flush()
{
    // Vertices without a key are dropped; the quad count is vertices / 4.
    if (!m_pending.empty() && m_hasPendingKey) {
        countDrawCall();
        drawBatch(m_pendingKey, m_pending.data(), m_pending.size() / 4);
    }
    m_pending.clear();
    releasePendingKey();
}

void Renderer::beginFrame()
{
    // A batch left from the last frame is counted before the reset, so it does not count toward
    // the new frame.
    flush();
    m_drawCalls = 0;
    doBeginFrame();
}

void Renderer::endFrame()
{
    flush();
}

void Renderer::clear(float r, float g, float b, float a)
{
    flush();
    doClear(r, g, b, a);
}

void Renderer::setProjection(const Mat4& projection)
{
    flush();
    m_projection = projection;
}

void Renderer::setViewport(int x, int y, int width, int height)
{
    flush();
    m_viewport = {{x, y, width, height}};
    applyViewport();
}

// The current projection and viewport are saved before a texture target replaces them with its own
// pixel size. A null target binds the window but keeps both. Each pushed target is retained while
// on the stack.
void Renderer::pushRenderTarget(CCTexture2D* target)
{
    flush();
    m_targets.push_back({target, m_projection, m_viewport});
    if (target) target->retain();
    bindTarget(target);
    if (target) {
        m_viewport = {{0, 0, static_cast<int>(target->getPixelsWide()), static_cast<int>(target->getPixelsHigh())}};
        m_projection = orthographic(static_cast<float>(target->getPixelsWide()),
                                    static_cast<float>(target->getPixelsHigh()));
        applyViewport();
    }
}

void Renderer::popRenderTarget()
{
    // Popping an empty stack does nothing, not even a flush.
    if (m_targets.empty()) return;
    flush();
    SavedTarget saved = m_targets.back();
    m_targets.pop_back();
    CC_SAFE_RELEASE(saved.texture);
    // Binds the new top of the stack, or the window once the stack is empty.
    bindTarget(renderTarget());
    m_projection = saved.projection;
    m_viewport = saved.viewport;
    applyViewport();
}

void Renderer::useProgram(CCGLProgram* program, bool withBuiltins)
{
    flush();
    doUseProgram(program, withBuiltins);
}

Renderer::Mat4 Renderer::modelViewProjection() const
{
    // Projection times model-view, so a point is moved by the model-view first.
    return multiply(m_projection, currentModelView());
}

} // namespace engine
