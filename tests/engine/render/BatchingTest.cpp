/*
 * Checks how the headless renderer groups sprite quads into draw calls. The fixture loads a
 * two-frame atlas sheet and a second plain sheet. Each test then builds sprites under one root
 * node, draws a frame and reads the renderer's recorded calls: their count, vertex counts,
 * texture, blend, colour and, when vertex recording is on, transformed positions. Neighbouring
 * quads that share texture, blend function and shader merge into one call, and a change in any of
 * them starts a new one.
 */
#include <gtest/gtest.h>

#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCSprite.h"
#include "engine/scene/CCSpriteBatchNode.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

class BatchingTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // a.png holds the atlas frames; b.png is a second texture of the same size, used to break
        // a batch by texture alone.
        writeSolidPng("a.png", 64, 64, {255, 255, 255, 255});
        writeSolidPng("b.png", 64, 64, {0, 0, 255, 255});
        // Two 16 x 16 frames side by side on a.png, f0 at the origin and f1 at x = 16, so sprites
        // of either frame share a.png's texture.
        dir.write("a.plist", "<plist><dict><key>frames</key><dict>"
                             "<key>f0</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
                             "<key>f1</key><dict><key>frame</key><string>{{16,0},{16,16}}</string></dict>"
                             "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                             "<key>textureFileName</key><string>a.png</string></dict></dict></plist>");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("a.plist");
        root = CCNode::create();
    }

    // Clears earlier recordings first so calls() and drawCallCount() count only this frame;
    // visiting the root between beginFrame and endFrame draws every sprite added to it.
    void drawFrame()
    {
        renderer.clearCalls();
        renderer.beginFrame();
        root->visit();
        renderer.endFrame();
    }

    CCNode* root = nullptr;
};

TEST_F(BatchingTest, ThousandSpritesOfOneAtlasAreOneDrawCall)
{
    // Alternating frames, positions on a 40-wide grid, rotations and opacities must not split the
    // batch, since none of them changes texture, blend or shader.
    for (int i = 0; i < 1000; ++i) {
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(i % 2 ? "f1" : "f0");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(static_cast<float>(i % 40) * 10, static_cast<float>(i / 40) * 10);
        sprite->setRotation(static_cast<float>(i));
        sprite->setOpacity(static_cast<GLubyte>(i % 256));
        root->addChild(sprite);
    }
    drawFrame();
    EXPECT_EQ(renderer.drawCallCount(), 1u);
    ASSERT_EQ(renderer.calls().size(), 1u);
    // Four vertices per sprite: 1000 x 4 = 4000.
    EXPECT_EQ(renderer.calls()[0].vertexCount, 4000u);
}

TEST_F(BatchingTest, ChangesOfTextureBlendOrShaderStartNewDrawCalls)
{
    CCSprite* a1 = CCSprite::createWithSpriteFrameName("f0");
    CCSprite* a2 = CCSprite::createWithSpriteFrameName("f1");
    CCSprite* b = CCSprite::create("b.png");
    CCSprite* a3 = CCSprite::createWithSpriteFrameName("f0");
    CCSprite* additive = CCSprite::createWithSpriteFrameName("f0");
    additive->setBlendFunc(kCCBlendFuncAdditive);
    CCSprite* shaded = CCSprite::createWithSpriteFrameName("f0");
    shaded->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    for (CCSprite* s : {a1, a2, b, a3, additive, shaded}) root->addChild(s);

    // a3 uses a.png again yet cannot rejoin the first call, because only neighbouring draws merge.
    drawFrame();
    // a1+a2 | b | a3 | additive | shaded
    EXPECT_EQ(renderer.drawCallCount(), 5u);
    ASSERT_EQ(renderer.calls().size(), 5u);
    // Two merged sprites of 4 vertices each.
    EXPECT_EQ(renderer.calls()[0].vertexCount, 8u);
    EXPECT_EQ(renderer.calls()[1].texture, b->getTexture());
    // Index 3 is the additive sprite's own call, after a1+a2, b and a3.
    EXPECT_EQ(renderer.calls()[3].blend, kCCBlendFuncAdditive);
}

TEST_F(BatchingTest, InvisibleAndEmptySpritesDrawNothing)
{
    CCSprite* hidden = CCSprite::createWithSpriteFrameName("f0");
    hidden->setVisible(false);
    root->addChild(hidden);
    // A sprite made with no texture or frame must produce no call either.
    root->addChild(CCSprite::create());
    drawFrame();
    EXPECT_EQ(renderer.drawCallCount(), 0u);
}

TEST_F(BatchingTest, QuadsAreTransformedByTheMatrixStack)
{
    // Turned on so each call keeps its vertices for the position checks below.
    renderer.setRecordVertices(true);
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("f0"); // 16 x 16, anchor centre
    sprite->setPosition(100, 50);
    sprite->setScale(2);
    root->addChild(sprite);
    // The parent's offset of 10 adds to the sprite's position, giving centre (110, 50) and half
    // side 16 x 2 / 2 = 16, so bottom-left is (94, 34) and top-right is (126, 66).
    root->setPosition(10, 0);
    drawFrame();
    ASSERT_EQ(renderer.calls().size(), 1u);
    const auto& v = renderer.calls()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // tl, bl, tr, br: the 32 x 32 square centred on (110, 50).
    EXPECT_FLOAT_EQ(v[1].vertices.x, 94);
    EXPECT_FLOAT_EQ(v[1].vertices.y, 34);
    EXPECT_FLOAT_EQ(v[2].vertices.x, 126);
    EXPECT_FLOAT_EQ(v[2].vertices.y, 66);
}

TEST_F(BatchingTest, PrimitivesUseTheColourUniformAndBreakBatches)
{
    renderer.setRecordVertices(true);
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    const int colorLocation = program->getUniformLocationForName("u_color");
    ASSERT_GE(colorLocation, 0);
    // Sets the colour on the program itself; the recorded geometry call must carry this same
    // colour.
    program->setUniformLocationWith4f(colorLocation, 0.5f, 0.25f, 0, 0.5f);

    root->addChild(CCSprite::createWithSpriteFrameName("f0"));
    drawFrame();
    const ccVertex2F line[2] = {{0, 0}, {10, 0}};
    // The line is drawn outside the scene visit, so only this translate moves it: (10, 0) plus (5,
    // 5) gives (15, 5).
    MatrixStack::push();
    MatrixStack::translate(5, 5, 0);
    // An empty quad draw comes just before the line; the last recorded call must still be the
    // line's own geometry call.
    renderer.drawQuads(nullptr, nullptr, kCCBlendFuncPremultiplied, nullptr, 0);
    renderer.drawPrimitives(PrimitiveMode::Lines, nullptr, program, kCCBlendFuncPremultiplied, line, nullptr, 2);
    // Matches the push so the translate does not reach later draws.
    MatrixStack::pop();
    const auto& call = renderer.calls().back();
    EXPECT_EQ(call.kind, engine::HeadlessRenderer::CallKind::Geometry);
    EXPECT_EQ(call.mode, PrimitiveMode::Lines);
    EXPECT_EQ(call.color, (std::array<float, 4>{0.5f, 0.25f, 0, 0.5f}));
    ASSERT_EQ(call.vertices.size(), 2u);
    EXPECT_FLOAT_EQ(call.vertices[1].vertices.x, 15);
    EXPECT_FLOAT_EQ(call.vertices[1].vertices.y, 5);
}

TEST_F(BatchingTest, BatchNodeKeepsItsTextureAndItsSpritesBatch)
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create("a.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("a.png"));
    // Each child uses the batch node's texture, so the ten sprites come out in one call.
    for (int i = 0; i < 10; ++i) batch->addChild(CCSprite::createWithTexture(batch->getTexture()));
    root->addChild(batch);
    drawFrame();
    EXPECT_EQ(renderer.drawCallCount(), 1u);
    // A sheet that cannot be loaded gives no batch node at all.
    EXPECT_EQ(CCSpriteBatchNode::create("missing.png"), nullptr);
}

} // namespace
