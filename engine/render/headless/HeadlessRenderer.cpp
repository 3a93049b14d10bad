#include "engine/render/headless/HeadlessRenderer.h"

#include "engine/render/CCGLProgram.h"

namespace engine {

void HeadlessRenderer::record(DrawCall&& call)
{
    if (m_callLimit == 0) return;
    // Dropping the older half at once keeps long runs linear.
    if (m_calls.size() >= m_callLimit)
        m_calls.erase(m_calls.begin(), m_calls.begin() + static_cast<std::ptrdiff_t>(m_calls.size() - m_callLimit / 2));
    m_calls.push_back(std::move(call));
}

void HeadlessRenderer::drawBatch(const BatchKey& key, const ccV3F_C4B_T2F* vertices, size_t quadCount)
{
    DrawCall call;
    call.kind = CallKind::Quads;
    call.texture = key.texture;
    call.program = key.program;
    call.target = renderTarget();
    call.blend = key.blend;
    call.vertexCount = quadCount * 4;
    if (m_recordVertices) call.vertices.assign(vertices, vertices + quadCount * 4);
    record(std::move(call));
}

void HeadlessRenderer::drawGeometry(PrimitiveMode mode, const BatchKey& key, const ccVertex3F* positions,
                                    const ccTex2F* texCoords, size_t count)
{
    DrawCall call;
    call.kind = CallKind::Geometry;
    call.texture = key.texture;
    call.program = key.program;
    call.target = renderTarget();
    call.blend = key.blend;
    call.mode = mode;
    call.vertexCount = count;
    call.color = key.program->colorUniform();
    if (m_recordVertices) {
        call.vertices.resize(count);
        for (size_t i = 0; i < count; ++i) {
            call.vertices[i].vertices = positions[i];
            if (texCoords) call.vertices[i].texCoords = texCoords[i];
        }
    }
    record(std::move(call));
}

void HeadlessRenderer::doClear(float r, float g, float b, float a)
{
    DrawCall call;
    call.kind = CallKind::Clear;
    call.target = renderTarget();
    call.color = {r, g, b, a};
    record(std::move(call));
}

} // namespace engine
