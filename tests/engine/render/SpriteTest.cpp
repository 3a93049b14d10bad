/*
 * Tests sprite quads against a 100 x 50 white sheet that SetUp loads through the texture cache.
 * The cases cover rects mapped to geometry with top-down texture coordinates, flipping, rotated
 * frames, sampling half a texel inside the frame, trimmed frames, switching display frames, colour
 * premultiplied by opacity, and no sprite from missing sources. Two fixture-less tests check a
 * texture's premultiplied pixel storage and uniform lookup in the shader cache without GL.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCSprite.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

class SpriteTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        writeSolidPng("sheet.png", 100, 50, {255, 255, 255, 255});
        texture = CCTextureCache::sharedTextureCache()->addImage("sheet.png");
        ASSERT_NE(texture, nullptr);
    }

    // Checks one corner's position and texture coordinate only, not its colour, with float
    // comparisons that allow a few units of rounding.
    static void expectCorner(const ccV3F_C4B_T2F& v, float x, float y, float u, float tv)
    {
        EXPECT_FLOAT_EQ(v.vertices.x, x);
        EXPECT_FLOAT_EQ(v.vertices.y, y);
        EXPECT_FLOAT_EQ(v.texCoords.u, u);
        EXPECT_FLOAT_EQ(v.texCoords.v, tv);
    }

    CCTexture2D* texture = nullptr;
};

TEST_F(SpriteTest, TextureRectGivesGeometryAndTopDownTexCoords)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(10, 5, 20, 10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), CCSize(20, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), CCPoint(0.5f, 0.5f));
    const ccV3F_C4B_T2F_Quad& q = sprite->getQuad();
    // Rect (10, 5, 20, 10) on the 100 x 50 sheet gives u from 10/100 = 0.1 to 30/100 = 0.3 and v
    // from 5/50 = 0.1 to 15/50 = 0.3. Because v grows downward, the bottom-left corner takes the
    // lower row, v = 0.3.
    expectCorner(q.bl, 0, 0, 0.1f, 0.3f);
    expectCorner(q.tr, 20, 10, 0.3f, 0.1f);

    // flipX swaps the u values, so bottom-left reads 0.3. flipY then swaps v, giving 0.1. The
    // positions stay put.
    sprite->setFlipX(true);
    expectCorner(sprite->getQuad().bl, 0, 0, 0.3f, 0.3f);
    sprite->setFlipY(true);
    expectCorner(sprite->getQuad().bl, 0, 0, 0.3f, 0.1f);
}

TEST_F(SpriteTest, RotatedFrameReadsTheTurnedRegion)
{
    // 20 wide, 10 high on screen; on the sheet a 10 x 20 region at (40, 0).
    RefPtr<CCSpriteFrame> frame(CCSpriteFrame::createWithTexture(texture, CCRect(40, 0, 20, 10), true, CCPointZero,
                                                                 CCSize(20, 10)));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame.get());
    const ccV3F_C4B_T2F_Quad& q = sprite->getQuad();
    // On the sheet u runs 40/100 = 0.4 to 50/100 = 0.5 and v runs 0 to 20/50 = 0.4. Screen x
    // follows sheet v, and screen y follows sheet u.
    expectCorner(q.bl, 0, 0, 0.4f, 0.0f);
    expectCorner(q.br, 20, 0, 0.4f, 0.4f);
    expectCorner(q.tl, 0, 10, 0.5f, 0.0f);
    expectCorner(q.tr, 20, 10, 0.5f, 0.4f);
}

// A tile sampled inside its frame reads half a texel in from every edge, so
// filtering never reaches the sheet's texels beside it; its geometry stays.
TEST_F(SpriteTest, ASpriteSampledInsideItsFrameStaysHalfATexelFromItsEdges)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(10, 5, 20, 10));
    sprite->setSamplesInsideFrame(true);
    // Inset by half a texel: u = 10.5/100 to 29.5/100, with bottom v = (15 - 0.5)/50 and top v =
    // (5 + 0.5)/50.
    expectCorner(sprite->getQuad().bl, 0, 0, 10.5f / 100, 14.5f / 50);
    expectCorner(sprite->getQuad().tr, 20, 10, 29.5f / 100, 5.5f / 50);
    // It stays so when the sprite shows another frame (an animated tile).
    RefPtr<CCSpriteFrame> turned(CCSpriteFrame::createWithTexture(texture, CCRect(40, 0, 20, 10), true, CCPointZero,
                                                                  CCSize(20, 10)));
    sprite->setDisplayFrame(turned.get());
    // For the rotated frame the inset applies to its 10 x 20 region on the sheet: u from 40.5 to
    // 49.5, v from 0.5 to 19.5, in texels.
    expectCorner(sprite->getQuad().bl, 0, 0, 40.5f / 100, 0.5f / 50);
    expectCorner(sprite->getQuad().tr, 20, 10, 49.5f / 100, 19.5f / 50);
    sprite->setSamplesInsideFrame(false);
    // Turning the inset off puts the top-right corner back on the region's exact edge, (0.5, 0.4).
    expectCorner(sprite->getQuad().tr, 20, 10, 0.5f, 0.4f);
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheSourceSize)
{
    // A 10 x 12 trim of a 24 x 20 image, moved by (2, -3) from the centre.
    RefPtr<CCSpriteFrame> frame(
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 20, 10, 12), false, CCPoint(2, -3), CCSize(24, 20)));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame.get());
    EXPECT_EQ(sprite->getContentSize(), CCSize(24, 20));
    EXPECT_EQ(sprite->getOffsetPosition(), CCPoint(9, 1)); // (24-10)/2 + 2, (20-12)/2 - 3
    // The quad spans (9, 1) to (9 + 10, 1 + 12) = (19, 13). u runs 0 to 10/100 = 0.1, and v runs
    // from (20 + 12)/50 = 0.64 at the bottom to 20/50 = 0.4 at the top.
    expectCorner(sprite->getQuad().bl, 9, 1, 0, 0.64f);
    expectCorner(sprite->getQuad().tr, 19, 13, 0.1f, 0.4f);
    // Flipping mirrors the offset too.
    sprite->setFlipX(true);
    // x becomes (24 - 10)/2 - 2 = 5; y is unchanged.
    EXPECT_EQ(sprite->getOffsetPosition(), CCPoint(5, 1));
}

TEST_F(SpriteTest, DisplayFrameSwitchesAndIsRecognised)
{
    RefPtr<CCSpriteFrame> a(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 10, 10)));
    RefPtr<CCSpriteFrame> b(CCSpriteFrame::createWithTexture(texture, CCRect(10, 0, 30, 20)));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(a.get());
    EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
    EXPECT_FALSE(sprite->isFrameDisplayed(b.get()));
    sprite->setDisplayFrame(b.get());
    EXPECT_TRUE(sprite->isFrameDisplayed(b.get()));
    // The content size follows the newly shown frame.
    EXPECT_EQ(sprite->getContentSize(), CCSize(30, 20));
    CCSpriteFrame* shown = sprite->displayFrame();
    ASSERT_NE(shown, nullptr);
    // Compared with isEqual, not by pointer.
    EXPECT_TRUE(shown->isEqual(b.get()));
    EXPECT_FALSE(sprite->isFrameDisplayed(nullptr));
    // Because the null is ignored, b stays displayed.
    sprite->setDisplayFrame(nullptr); // ignored
    EXPECT_TRUE(sprite->isFrameDisplayed(b.get()));
}

TEST_F(SpriteTest, ColourIsPremultipliedByOpacity)
{
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    sprite->setColor(ccc3(200, 100, 50));
    sprite->setOpacity(128);
    const ccVertexColor4B c = sprite->getQuad().tl.colors;
    // Worked numbers: 200 * 128 / 255 = 100.4 gives 100, 100 gives 50.2 and so 50, 50 gives 25.1
    // and so 25, and alpha stays 128. getColor still returns the colour as it was set.
    EXPECT_EQ(c.r, 100);
    EXPECT_EQ(c.g, 50);
    EXPECT_EQ(c.b, 25);
    EXPECT_EQ(c.a, 128);
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), ccc3(200, 100, 50));
    sprite->setOpacityModifyRGB(false);
    // Without opacity modifying RGB, the vertex colour keeps the unscaled red of 200.
    EXPECT_EQ(sprite->getQuad().br.colors.r, 200);
}

TEST_F(SpriteTest, MissingSourcesGiveNoSprite)
{
    testing_support::LogCapture log;
    EXPECT_EQ(CCSprite::create("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("nope.png"));
    // A frame name that was never added to the cache.
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("QZModelSprite_ID9"), nullptr);
    EXPECT_EQ(CCSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(CCSprite::createWithTexture(nullptr), nullptr);
    // A path leading out of the resource root also gives no sprite.
    EXPECT_EQ(CCSprite::create("../outside.png"), nullptr);
}

TEST_F(SpriteTest, FileSpritesShareTheCachedTexture)
{
    CCSprite* a = CCSprite::create("sheet.png");
    CCSprite* b = CCSprite::create("sheet.png", CCRect(0, 0, 5, 5));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both sprites take the one texture cached under the file name; without a rect, a sprite
    // covers the whole 100 x 50 image.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("sheet.png"), a->getTexture());
    EXPECT_EQ(a->getContentSize(), CCSize(100, 50));
}

TEST(Texture2D, PremultipliesAndTakesFourBytePixels)
{
    const uint8_t pixel[4] = {200, 100, 0, 128};
    RefPtr<CCTexture2D> texture(new CCTexture2D());
    texture->release(); // RefPtr holds the only reference
    // A 1 x 1 pixel is stored as 4 premultiplied bytes: 200 * 128 / 255 gives 100, 100 gives 50,
    // and alpha stays 128.
    ASSERT_TRUE(texture->initWithData(pixel, static_cast<CCTexture2DPixelFormat>(7), 1, 1, CCSize(1, 1)));
    ASSERT_EQ(texture->pixels().size(), 4u);
    EXPECT_EQ(texture->pixels()[0], 100);
    EXPECT_EQ(texture->pixels()[1], 50);
    EXPECT_EQ(texture->pixels()[3], 128);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getName(), 0u); // no GL context: nothing uploaded
    // Null data and a zero width are both refused.
    EXPECT_FALSE(texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1)));
    EXPECT_FALSE(texture->initWithData(pixel, kCCTexture2DPixelFormat_RGBA8888, 0, 1, CCSize(1, 1)));
}

TEST(GLProgram, UniformLocationsAreKnownWithoutGL)
{
    // Both programs must know u_color and u_MVPMatrix, give -1 for an unknown uniform, and declare
    // a_position in the vertex source.
    for (const char* key : {kCCShader_Position_uColor, kCCShader_PositionTexture_uColor}) {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
        ASSERT_NE(program, nullptr) << key;
        EXPECT_GE(program->getUniformLocationForName("u_color"), 0);
        EXPECT_GE(program->getUniformLocationForName("u_MVPMatrix"), 0);
        EXPECT_EQ(program->getUniformLocationForName("u_missing"), -1);
        EXPECT_NE(program->vertexSource().find("a_position"), std::string::npos);
    }
    EXPECT_NE(CCShaderCache::sharedShaderCache()
                  ->programForKey(kCCShader_PositionTexture_uColor)
                  ->vertexSource()
                  .find("a_texCoord"),
              std::string::npos);
    // An unknown key returns no program.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("ShaderNone"), nullptr);
    // This test has no fixture, so it purges the shared cache itself.
    CCShaderCache::purgeSharedShaderCache();
}

} // namespace
