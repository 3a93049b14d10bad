// Frame cost of drawing many sprites through the renderer's batching, with the
// headless backend (vertex transform and batching on the CPU, no GL upload).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/CCPoolManager.h"
#include "engine/base/RefPtr.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCSprite.h"

using namespace engine;

namespace {

RefPtr<CCTexture2D> makeTexture(uint8_t shade)
{
    std::vector<uint8_t> pixels(256 * 256 * 4, shade);
    RefPtr<CCTexture2D> texture(new CCTexture2D());
    texture->release();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 256, 256, CCSize(256, 256));
    return texture;
}

// 5,000 sprites, each a 32 x 32 cell of an atlas; with `alternate`, every
// second sprite uses the other texture, so no two neighbours batch.
void drawSprites(benchmark::State& state, bool alternate)
{
    HeadlessRenderer renderer;
    renderer.setCallLimit(0);
    Renderer::setCurrent(&renderer);
    RefPtr<CCTexture2D> atlasA = makeTexture(200);
    RefPtr<CCTexture2D> atlasB = makeTexture(100);
    RefPtr<CCNode> root(CCNode::create());
    for (int i = 0; i < 5000; ++i) {
        CCTexture2D* texture = (alternate && i % 2) ? atlasB.get() : atlasA.get();
        const CCRect cell(static_cast<float>(i % 8) * 32, static_cast<float>((i / 8) % 8) * 32, 32, 32);
        CCSprite* sprite = CCSprite::createWithTexture(texture, cell);
        sprite->setPosition(static_cast<float>(i % 100) * 11, static_cast<float>(i / 100) * 13);
        sprite->setRotation(static_cast<float>(i % 360));
        root->addChild(sprite);
    }
    CCPoolManager::sharedPoolManager()->finalize();

    unsigned int drawCalls = 0;
    for (auto _ : state) {
        MatrixStack::reset();
        renderer.beginFrame();
        root->visit();
        renderer.endFrame();
        drawCalls = renderer.drawCallCount();
        benchmark::DoNotOptimize(drawCalls);
    }
    // Shown in the report's table as the draw calls of one frame.
    state.counters["drawCalls"] = drawCalls;
    root->removeAllChildren();
    Renderer::setCurrent(nullptr);
    CCPoolManager::sharedPoolManager()->finalize();
}

void BM_FiveThousandSpritesOneAtlas(benchmark::State& state)
{
    drawSprites(state, false);
}

void BM_FiveThousandSpritesAlternatingTextures(benchmark::State& state)
{
    drawSprites(state, true);
}

} // namespace

BENCHMARK(BM_FiveThousandSpritesOneAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveThousandSpritesAlternatingTextures)->Unit(benchmark::kMillisecond);
