/*
 * Tests a render texture. Between beginWithClear and end, the calls recorded by the headless
 * renderer target its texture under a viewport of the texture's size. Then end restores the
 * previous target, the previous viewport and the matrix stack depth. Visiting the node afterwards
 * draws the texture through its sprite onto the screen. Also covered are a clear outside a pass,
 * an end with nothing begun, and refusal of non-positive sizes.
 */
#include <gtest/gtest.h>

#include "engine/render/MatrixStack.h"
#include "engine/scene/CCRenderTexture.h"
#include "engine/scene/CCSprite.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderFixture;
using Kind = HeadlessRenderer::CallKind;

namespace {

class RenderTextureTest : public RenderFixture {};

TEST_F(RenderTextureTest, DrawsGoIntoTheTextureBetweenBeginAndEnd)
{
    writeSolidPng("dot.png", 4, 4, {255, 0, 0, 255});
    CCRenderTexture* target = CCRenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getSprite(), nullptr);
    EXPECT_TRUE(target->getSprite()->isFlipY());
    EXPECT_EQ(target->getSprite()->getContentSize(), CCSize(64, 32));

    renderer.setViewport(0, 0, 800, 600);
    // Recorded so the test can check that end pops exactly what begin pushed.
    const size_t depth = MatrixStack::depth();
    CCSprite* dot = CCSprite::create("dot.png");
    target->beginWithClear(0, 0, 0, 0);
    EXPECT_EQ(renderer.renderTarget(), target->getTexture());
    EXPECT_EQ(renderer.viewport(), (std::array<int, 4>{0, 0, 64, 32}));
    dot->visit();
    target->end();
    EXPECT_EQ(renderer.renderTarget(), nullptr);
    EXPECT_EQ(renderer.viewport(), (std::array<int, 4>{0, 0, 800, 600}));
    EXPECT_EQ(MatrixStack::depth(), depth);

    // One call for the clear made by beginWithClear and one quad batch for the dot's visit, both
    // aimed at the texture.
    ASSERT_EQ(renderer.calls().size(), 2u);
    EXPECT_EQ(renderer.calls()[0].kind, Kind::Clear);
    EXPECT_EQ(renderer.calls()[0].target, target->getTexture());
    EXPECT_EQ(renderer.calls()[1].kind, Kind::Quads);
    EXPECT_EQ(renderer.calls()[1].target, target->getTexture());

    // Visiting the node shows the texture through its sprite.
    renderer.clearCalls();
    target->visit();
    // The flush makes sure the sprite's quad has reached the recorded calls before they are
    // counted.
    renderer.flush();
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_EQ(renderer.calls()[0].texture, target->getTexture());
    EXPECT_EQ(renderer.calls()[0].target, nullptr);
}

TEST_F(RenderTextureTest, ClearOutsideAPassAndUnbalancedEnd)
{
    CCRenderTexture* target = CCRenderTexture::create(8, 8);
    target->end(); // nothing begun: ignored
    // A clear with no pass open is still aimed at the texture, yet it leaves no render target
    // current afterwards.
    target->clear(1, 0, 0, 1);
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_EQ(renderer.calls()[0].target, target->getTexture());
    EXPECT_EQ(renderer.calls()[0].color, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(renderer.renderTarget(), nullptr);
}

TEST_F(RenderTextureTest, RefusesEmptySizes)
{
    EXPECT_EQ(CCRenderTexture::create(0, 10), nullptr);
    // A width of zero and a negative height are both refused.
    EXPECT_EQ(CCRenderTexture::create(10, -1), nullptr);
}

} // namespace
