// Golden images of a small scene drawn by the OpenGL backend in a real X11
// window (the runner runs under Xvfb). QZ_UPDATE_GOLDEN=1 rewrites the PNGs
// in tests/golden/engine instead of comparing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/CCActionManager.h"
#include "engine/actions/CCFadeTo.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/Random.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/CCLabelBMFont.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCMenuItemSprite.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "engine/scene/CCRenderTexture.h"
#include "engine/scene/CCSprite.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/window/DrawnFrame.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/GoldenWindowTest.h"

using namespace engine;
using render_test::Rgba;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Compares with the committed image, or rewrites it in update mode.
void expectMatchesGolden(const std::string& name, const std::vector<uint8_t>& actual)
{
    golden_image::expectMatchesGolden("engine/" + name, kWidth, kHeight, actual);
}

class RenderGoldenTest : public GoldenWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWindow("render golden", kWidth, kHeight, dir.path()));
        writeAtlas();
    }

    void TearDown() override
    {
        GoldenWindowTest::TearDown();
    }

    // A 64 x 64 sheet: red, green and blue 16 x 16 squares in the top row, a
    // 16 x 32 yellow-over-magenta frame stored rotated at (0, 16) (32 wide, 16
    // high on the sheet) and a trimmed 8 x 8 white frame at (48, 0).
    void writeAtlas()
    {
        ASSERT_TRUE(render_test::writePng(dir.file("sheet.png"), 64, 64, [](int x, int y) -> Rgba {
            if (y < 16) {
                if (x < 16) return {255, 0, 0, 255};
                if (x < 32) return {0, 255, 0, 255};
                if (x < 48) return {0, 0, 255, 255};
                if (x < 56 && y < 8) return {255, 255, 255, 255};
                return {0, 0, 0, 0};
            }
            if (y < 32 && x < 32) return x < 16 ? Rgba{255, 0, 255, 255} : Rgba{255, 255, 0, 255};
            return {0, 0, 0, 0};
        }));
        dir.write("sheet.plist",
                  "<plist><dict><key>frames</key><dict>"
                  "<key>red</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
                  "<key>green</key><dict><key>frame</key><string>{{16,0},{16,16}}</string></dict>"
                  "<key>blue</key><dict><key>frame</key><string>{{32,0},{16,16}}</string></dict>"
                  "<key>turned</key><dict><key>frame</key><string>{{0,16},{16,32}}</string>"
                  "<key>rotated</key><true/></dict>"
                  "<key>trimmed</key><dict><key>frame</key><string>{{48,0},{8,8}}</string>"
                  "<key>offset</key><string>{4,4}</string><key>sourceSize</key><string>{16,16}</string></dict>"
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    }

    static CCSprite* frameSprite(const char* name, float x, float y, float scale = 3)
    {
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(name);
        EXPECT_NE(sprite, nullptr) << name;
        if (!sprite) return CCSprite::create();
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        return sprite;
    }

    // Draws one frame of `root` the way the director does and reads it back.
    std::vector<uint8_t> renderFrame(CCNode* root, const std::function<void()>& beforeScene = {})
    {
        return drawn_frame::draw(view, root, kWidth, kHeight, {0.2f, 0.2f, 0.3f}, beforeScene);
    }

    testing_support::TempDir dir;

private:
};

TEST_F(RenderGoldenTest, WindowRunsOnX11WithAWindowId)
{
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_NE(view->getX11WindowId(), 0u);
    view->setViewName("Player");
    EXPECT_STREQ(SDL_GetWindowTitle(view->getWindowHandle()), "Player");
    EXPECT_FALSE(Renderer::current()->isHeadless());

    // The frame follows the window, never the other way round.
    view->setFrameSize(100, 80);
    int w = 0, h = 0;
    SDL_GetWindowSize(view->getWindowHandle(), &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(view->getFrameSize(), CCSize(100, 80));
}

TEST_F(RenderGoldenTest, AtlasSpritesFadingSpriteAndRenderTexture)
{
    CCNode* root = CCNode::create();
    root->addChild(frameSprite("red", 40, 200));
    root->addChild(frameSprite("green", 100, 200));
    root->addChild(frameSprite("blue", 160, 200));
    // The rotated frame stands upright: yellow above magenta, 48 x 96.
    root->addChild(frameSprite("turned", 230, 170));
    CCSprite* trimmed = frameSprite("trimmed", 290, 200);
    root->addChild(trimmed);
    CCSprite* flipped = frameSprite("turned", 290, 110, 2);
    flipped->setFlipX(true);
    root->addChild(flipped);

    // A half-faded blue square over a red one, and a tinted rotated green one.
    root->addChild(frameSprite("red", 40, 110, 4));
    CCSprite* fading = frameSprite("blue", 70, 110, 4);
    root->addChild(fading);
    CCSprite* tinted = frameSprite("green", 160, 110, 3);
    tinted->setRotation(30);
    tinted->setColor(ccc3(255, 128, 128));
    root->addChild(tinted);

    // A render texture holding two small squares, shown at the bottom.
    CCRenderTexture* canvas = CCRenderTexture::create(96, 48);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(160, 35);
    root->addChild(canvas);
    CCSprite* inner1 = frameSprite("red", 16, 24, 2);
    CCSprite* inner2 = frameSprite("blue", 72, 16, 1);

    // Half-way through a one-second fade out.
    root->onEnter();
    fading->runAction(CCFadeTo::create(1.0f, 0));
    CCActionManager* actions = fading->getActionManager();
    actions->update(0);
    actions->update(0.5f);
    EXPECT_NEAR(fading->getOpacity(), 128, 1);

    const std::vector<uint8_t> pixels = renderFrame(root, [&] {
        canvas->beginWithClear(1, 1, 1, 1);
        inner1->visit();
        inner2->visit();
        canvas->end();
    });
    root->onExit();
    root->cleanup();
    expectMatchesGolden("scene", pixels);
}

TEST_F(RenderGoldenTest, NoBorderDesignResolutionFillsTheWindow)
{
    // A 160 x 160 design in a 320 x 240 frame: scale 2, the top and bottom 20 points cut off.
    view->setDesignResolutionSize(160, 160, kResolutionNoBorder);
    CCNode* root = CCNode::create();
    root->addChild(frameSprite("red", 8, 24, 1));     // lower-left: its lower half is cut off
    root->addChild(frameSprite("green", 80, 80, 2));  // centre
    root->addChild(frameSprite("blue", 152, 140, 1)); // near the top-right of the visible part
    expectMatchesGolden("noborder", renderFrame(root));
}

TEST_F(RenderGoldenTest, SelfDrawnGeometryWithTheColourPrograms)
{
    // What the light, trail and physics debug drawing use: a textured fan and
    // strip with "ShaderPositionTexture_uColor", outlines with "ShaderPosition_uColor".
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    CCGLProgram* textured = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    CCGLProgram* plain = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    const int texturedColor = textured->getUniformLocationForName("u_color");
    const int plainColor = plain->getUniformLocationForName("u_color");

    CCNode* root = CCNode::create();
    const std::vector<uint8_t> pixels = renderFrame(root, [&] {
        Renderer* r = Renderer::current();
        // A fan over the red/green top row of the sheet, half transparent (premultiplied).
        const ccVertex2F fan[] = {{80, 120}, {20, 60}, {140, 60}, {140, 180}, {20, 180}, {20, 60}};
        const ccTex2F fanUV[] = {{0.25f, 0.125f}, {0, 0.25f}, {0.5f, 0.25f}, {0.5f, 0}, {0, 0}, {0, 0.25f}};
        textured->setUniformLocationWith4f(texturedColor, 0.5f, 0.5f, 0.5f, 0.5f);
        r->drawPrimitives(PrimitiveMode::TriangleFan, texture, textured, kCCBlendFuncPremultiplied, fan, fanUV, 6);

        // A strip, moved by the matrix stack.
        MatrixStack::push();
        MatrixStack::translate(170, 40, 0);
        const ccVertex2F strip[] = {{0, 0}, {0, 40}, {60, 10}, {60, 30}, {120, 0}, {120, 40}};
        const ccTex2F stripUV[] = {{0.5f, 0.25f}, {0.5f, 0}, {0.6f, 0.25f}, {0.6f, 0}, {0.74f, 0.25f}, {0.74f, 0}};
        textured->setUniformLocationWith4f(texturedColor, 1, 1, 1, 1);
        r->drawPrimitives(PrimitiveMode::TriangleStrip, texture, textured, kCCBlendFuncPremultiplied, strip, stripUV,
                          6);
        MatrixStack::pop();

        // A yellow outline and a solid half-transparent white box.
        const ccVertex2F box[] = {{180, 120}, {300, 120}, {300, 200}, {180, 200}};
        plain->setUniformLocationWith4f(plainColor, 0.5f, 0.5f, 0.5f, 0.5f);
        r->drawPrimitives(PrimitiveMode::TriangleFan, nullptr, plain, kCCBlendFuncPremultiplied, box, nullptr, 4);
        plain->setUniformLocationWith4f(plainColor, 1, 1, 0, 1);
        r->drawPrimitives(PrimitiveMode::LineLoop, nullptr, plain, kCCBlendFuncPremultiplied, box, nullptr, 4);
    });
    expectMatchesGolden("primitives", pixels);
}

TEST_F(RenderGoldenTest, OpenGLBackendBatchesLikeTheHeadlessOne)
{
    CCNode* root = CCNode::create();
    for (int i = 0; i < 1000; ++i)
        root->addChild(frameSprite(i % 2 ? "red" : "blue", float(i % 40) * 8, float(i / 40) * 9, 0.5f));
    renderFrame(root);
    EXPECT_EQ(Renderer::current()->drawCallCount(), 1u);
}

TEST_F(RenderGoldenTest, AnAddedImageGoesToTheGpuAsItLoadsAndLetsItsPixelsGo)
{
    ASSERT_TRUE(render_test::writePng(dir.file("plain.png"), 4, 4, [](int, int) { return Rgba{0, 0, 255, 255}; }));
    CCTexture2D* plain = CCTextureCache::sharedTextureCache()->addImage("plain.png");
    ASSERT_NE(plain, nullptr);
    // Nothing drew it yet, and its copy in memory is gone: the file is read again when asked.
    ASSERT_EQ(std::remove(dir.file("plain.png").c_str()), 0);
    testing_support::LogCapture log;
    EXPECT_TRUE(plain->pixels().empty());
    EXPECT_TRUE(log.contains("cannot read")) << "the pixels were still in memory";
    EXPECT_NE(plain->getName(), 0u);
}

TEST_F(RenderGoldenTest, AnAtlasImageIsDecodedWhenFirstDrawnAndLetsItsPixelsGo)
{
    CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->textureForKey("sheet.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getPixelsWide(), 64u); // known from the file's header
    // The sheet changes before anything draws it: the first draw shows the new one.
    ASSERT_TRUE(render_test::writePng(dir.file("sheet.png"), 64, 64, [](int, int) { return Rgba{0, 255, 0, 255}; }));
    CCNode* root = CCNode::create();
    root->addChild(frameSprite("red", 40, 200));
    const std::vector<uint8_t> pixels = renderFrame(root);
    const size_t at = (static_cast<size_t>(kHeight - 1 - 200) * kWidth + 40) * 4;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    // Drawn once, its copy in memory is gone.
    ASSERT_EQ(std::remove(dir.file("sheet.png").c_str()), 0);
    testing_support::LogCapture log;
    EXPECT_TRUE(sheet->pixels().empty());
    EXPECT_TRUE(log.contains("cannot read")) << "the pixels were still in memory";
}

TEST_F(RenderGoldenTest, BitmapFontLabelAndMenuItems)
{
    // A font page: "A" is a white frame with a bar, "B" a white block with a hole.
    ASSERT_TRUE(render_test::writePng(dir.file("font.png"), 32, 16, [](int x, int y) -> Rgba {
        const Rgba white{255, 255, 255, 255}, clear{0, 0, 0, 0};
        if (x < 10) return (x < 2 || x > 7 || y < 2 || y == 7 || y == 8) ? white : clear;
        if (x < 20) return (x > 12 && x < 17 && y > 4 && y < 11) ? clear : white;
        return clear;
    }));
    dir.write("font.fnt", "info face=\"Blocks\" size=16\n"
                          "common lineHeight=18 base=14 scaleW=32 scaleH=16 pages=1\n"
                          "page id=0 file=\"font.png\"\n"
                          "chars count=3\n"
                          "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n"
                          "char id=66 x=10 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n"
                          "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0\n");

    CCNode* root = CCNode::create();
    CCLabelBMFont* label = CCLabelBMFont::create("AB BA", "font.fnt");
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 200);
    label->setScale(2);
    label->setColor(ccc3(255, 200, 0));
    root->addChild(label);
    CCLabelBMFont* faint = CCLabelBMFont::create("ABBA", "font.fnt");
    ASSERT_NE(faint, nullptr);
    faint->setPosition(160, 150);
    faint->setOpacity(128);
    root->addChild(faint);

    // Two buttons: the left one pressed (shows its selected image).
    CCMenuItemSprite* pressed = CCMenuItemSprite::create(frameSprite("red", 0, 0, 2), frameSprite("green", 0, 0, 2));
    CCMenuItemSprite* idle = CCMenuItemSprite::create(frameSprite("red", 0, 0, 2), frameSprite("green", 0, 0, 2));
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(idle, nullptr);
    pressed->setPosition(-40, 0);
    idle->setPosition(40, 0);
    CCMenu* menu = CCMenu::create({pressed, idle});
    ASSERT_NE(menu, nullptr);
    menu->setPosition(160, 70);
    root->addChild(menu);
    pressed->selected();

    expectMatchesGolden("widgets", renderFrame(root));
}

TEST_F(RenderGoldenTest, AdditiveParticleSystem)
{
    // A soft dot: opaque in the middle, fading to the edge.
    ASSERT_TRUE(render_test::writePng(dir.file("dot.png"), 16, 16, [](int x, int y) -> Rgba {
        const float dx = x - 7.5f, dy = y - 7.5f;
        const float d = std::sqrt(dx * dx + dy * dy) / 8.0f;
        const auto a = static_cast<uint8_t>(d >= 1 ? 0 : (1 - d) * 255);
        return {255, 255, 255, a};
    }));
    Random::seed(7);
    CCParticleSystemQuad* fountain = CCParticleSystemQuad::createWithTotalParticles(60);
    ASSERT_NE(fountain, nullptr);
    fountain->setTexture(CCTextureCache::sharedTextureCache()->addImage("dot.png"));
    fountain->setDuration(kCCParticleDurationInfinity);
    fountain->setEmissionRate(60);
    fountain->setLife(1.0f);
    fountain->setAngle(90);
    fountain->setAngleVar(30);
    fountain->setSpeed(120);
    fountain->setSpeedVar(20);
    fountain->setGravity(CCPoint(0, -150));
    fountain->setStartSize(24);
    fountain->setEndSize(8);
    fountain->setStartColor(ccc4f(1.0f, 0.5f, 0.1f, 1.0f));
    fountain->setEndColor(ccc4f(0.2f, 0.2f, 1.0f, 0.2f));
    fountain->setBlendAdditive(true);
    fountain->setPosition(160, 60);
    fountain->resetSystem();
    for (int i = 0; i < 45; ++i) fountain->update(1.0f / 60);

    CCNode* root = CCNode::create();
    root->addChild(fountain);
    expectMatchesGolden("particles", renderFrame(root));
}

} // namespace
