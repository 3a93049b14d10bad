// Drawing 5,000 sprites through the GL backend against raw OpenGL drawing the
// very same quads (recorded from the engine, in one vertex buffer): once from
// one atlas (one draw call each way), once alternating two textures (5,000
// draw calls each way), where the difference per call is the renderer's own
// overhead: the median over frames of the engine's frame less the floor's,
// each pair drawn back to back. Needs an X display: scripts/bench runs under
// xvfb-run (llvmpipe).
#include "FloorComparison.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Base.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCSprite.h"
#include "engine/window/CCEGLView.h"
#include "bench/RawSpriteShader.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 5000;

RefPtr<CCTexture2D> makeTexture(uint8_t shade)
{
    std::vector<uint8_t> pixels(256 * 256 * 4, shade);
    RefPtr<CCTexture2D> texture(new CCTexture2D());
    texture->release();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 256, 256, CCSize(256, 256));
    return texture;
}

RefPtr<CCNode> spriteTree(CCTexture2D* a, CCTexture2D* b, float scale)
{
    RefPtr<CCNode> root(CCNode::create());
    for (int i = 0; i < kSprites; ++i) {
        const CCRect cell(static_cast<float>(i % 8) * 32, static_cast<float>((i / 8) % 8) * 32, 32, 32);
        CCSprite* sprite = CCSprite::createWithTexture(i % 2 && b ? b : a, cell);
        sprite->setPosition(static_cast<float>(i % 100) * 10 + 5, static_cast<float>(i / 100) * 15 + 5);
        sprite->setRotation(static_cast<float>(i % 360));
        sprite->setScale(scale);
        root->addChild(sprite);
    }
    return root;
}

// The value below which a share `q` of `values` lies (nearest rank).
double quantile(std::vector<double> values, double q)
{
    const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// The world-space vertices the engine submits for one frame of `root`.
std::vector<ccV3F_C4B_T2F> recordedVertices(CCNode* root)
{
    HeadlessRenderer recorder;
    recorder.setRecordVertices(true);
    recorder.setCallLimit(0);
    std::vector<ccV3F_C4B_T2F> vertices;
    Renderer* previous = Renderer::current();
    Renderer::setCurrent(&recorder);
    recorder.setCallLimit(kSprites * 2);
    MatrixStack::reset();
    recorder.beginFrame();
    root->visit();
    recorder.endFrame();
    for (const auto& call : recorder.calls()) vertices.insert(vertices.end(), call.vertices.begin(), call.vertices.end());
    Renderer::setCurrent(previous);
    return vertices;
}

// The floor: one program and one index buffer made up front; each frame the
// vertices go into a vertex buffer (sprites move, so they are sent every
// frame, as the engine does), then a texture bind and a draw per run of quads.
class RawQuads {
public:
    RawQuads(const std::vector<ccV3F_C4B_T2F>& vertices, const Renderer::Mat4& projection)
        : m_quads(vertices.size() / 4), m_data(vertices)
    {
        m_program = glCreateProgram();
        const GLuint shaders[2] = {compile(GL_VERTEX_SHADER, bench::kRawSpriteVertexShader), compile(GL_FRAGMENT_SHADER, bench::kRawSpriteFragmentShader)};
        for (GLuint shader : shaders) glAttachShader(m_program, shader);
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_texCoord");
        glLinkProgram(m_program);
        for (GLuint shader : shaders) glDeleteShader(shader);
        glUseProgram(m_program);
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_projection"), 1, GL_FALSE, projection.data());
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);

        std::vector<uint16_t> indices;
        for (size_t q = 0; q < m_quads; ++q) {
            const auto base = static_cast<uint16_t>(q * 4);
            for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(base + k));
        }
        glGenBuffers(1, &m_vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ccV3F_C4B_T2F)), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m_indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~RawQuads()
    {
        glDeleteBuffers(1, &m_vertices);
        glDeleteBuffers(1, &m_indices);
        glDeleteProgram(m_program);
    }
    RawQuads(const RawQuads&) = delete;
    RawQuads& operator=(const RawQuads&) = delete;

    // Every quad, with `textures` bound in turn (one draw for a single texture).
    void draw(const std::vector<GLuint>& textures)
    {
        glUseProgram(m_program);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_data.size() * sizeof(ccV3F_C4B_T2F)), m_data.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
        const auto stride = static_cast<GLsizei>(sizeof(ccV3F_C4B_T2F));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
        glActiveTexture(GL_TEXTURE0);
        if (textures.size() == 1) {
            glBindTexture(GL_TEXTURE_2D, textures[0]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_quads * 6), GL_UNSIGNED_SHORT, nullptr);
        } else {
            for (size_t q = 0; q < m_quads; ++q) {
                glBindTexture(GL_TEXTURE_2D, textures[q % textures.size()]);
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(q * 6 * sizeof(uint16_t)));
            }
        }
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    static GLuint compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    size_t m_quads;
    std::vector<ccV3F_C4B_T2F> m_data;
    GLuint m_program = 0;
    GLuint m_vertices = 0;
    GLuint m_indices = 0;
};

void drawFrames(benchmark::State& state, bool alternate, float scale)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->createWindow("qz_bench", kWidth, kHeight, false)) {
        state.SkipWithError("needs an X display (scripts/bench runs under xvfb-run)");
        CCEGLView::purgeSharedOpenGLView();
        return;
    }
    {
        Renderer* renderer = Renderer::current();
        renderer->setViewport(0, 0, kWidth, kHeight);
        renderer->setProjection(Renderer::orthographic(kWidth, kHeight));
        RefPtr<CCTexture2D> atlasA = makeTexture(200);
        RefPtr<CCTexture2D> atlasB = makeTexture(100);
        RefPtr<CCNode> root = spriteTree(atlasA.get(), alternate ? atlasB.get() : nullptr, scale);
        CCPoolManager::sharedPoolManager()->finalize();
        RawQuads raw(recordedVertices(root.get()), renderer->projection());
        std::vector<GLuint> textures{atlasA->getName()};
        if (alternate) textures.push_back(atlasB->getName());

        bench::FloorComparison comparison(state);
        unsigned int drawCalls = 0;
        // Per frame, the engine's time less the floor's: the pair runs back to
        // back, first one then the other in turn, so drift and order cancel.
        std::vector<double> differences;
        const auto engineFrame = [&] {
            return comparison.subject([&] {
                MatrixStack::reset();
                renderer->beginFrame();
                renderer->clear(0, 0, 0, 1);
                root->visit();
                renderer->endFrame();
                glFinish();
            });
        };
        const auto floorFrame = [&] {
            return comparison.floor([&] {
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                raw.draw(textures);
                glFinish();
            });
        };
        for (auto _ : state) {
            double difference = 0;
            if (differences.size() % 2 == 0) {
                difference = engineFrame();
                difference -= floorFrame();
            } else {
                difference = -floorFrame();
                difference += engineFrame();
            }
            drawCalls = renderer->drawCallCount();
            differences.push_back(difference);
        }
        comparison.report();
        state.counters["drawCalls"] = drawCalls;
        // What each of the engine's draw calls costs beyond the raw one: the
        // median frame, and the quartiles for the spread.
        if (drawCalls > 0 && !differences.empty()) {
            const auto perCall = [&](double q) { return quantile(differences, q) / drawCalls * 1e6; };
            state.counters["overhead_us_per_call"] = perCall(0.5);
            state.counters["overhead_q1_us"] = perCall(0.25);
            state.counters["overhead_q3_us"] = perCall(0.75);
        }
        root->removeAllChildren();
        CCPoolManager::sharedPoolManager()->finalize();
    }
    CCEGLView::purgeSharedOpenGLView();
}

void BM_GLFiveThousandSpritesOneAtlas(benchmark::State& state)
{
    drawFrames(state, false, 1.0f);
}
// Frames take tens of milliseconds under software rendering: a few seconds
// of them, five times over, for a median that holds from run to run.
BENCHMARK(BM_GLFiveThousandSpritesOneAtlas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5);

// Small quads, so the draw calls and not the pixels set the pace.
void BM_GLDrawCallOverhead(benchmark::State& state)
{
    drawFrames(state, true, 0.125f);
}
BENCHMARK(BM_GLDrawCallOverhead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5);

} // namespace
