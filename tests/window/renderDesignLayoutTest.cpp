// One screen drawn in windows of five shapes under each resolution policy a
// project can choose (no border, fixed height, fixed width), for a landscape
// and a portrait design, compared with tests/golden/layout/*.png
// (QZ_UPDATE_GOLDEN=1 rewrites them). The screen: the design area in grey, a
// red "play button" in its middle, and four squares stuck to its corners the
// way buttons with "Stick To Edge" are placed, so they must sit on the edges
// of what the window shows. Outside the visible area the window is black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCSprite.h"
#include "engine/window/CCEGLView.h"
#include "model/catalogue/QZModelObject.h"
#include "model/framework/QZModelController.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/support/TempDir.h"
#include "tests/window/DrawnFrame.h"
#include "tests/window/GoldenImage.h"

using namespace engine;

namespace {

struct WindowShape {
    const char* name;
    int width;
    int height;
};

// 16:9, 16:10, 4:3, 1:1 and 21:9, all 180 pixels high.
const WindowShape kShapes[] = {
    {"16x9", 320, 180}, {"16x10", 288, 180}, {"4x3", 240, 180}, {"1x1", 180, 180}, {"21x9", 420, 180}};

struct PolicyName {
    const char* name;
    ResolutionPolicy policy;
};

const PolicyName kPolicies[] = {
    {"noborder", kResolutionNoBorder}, {"fixedheight", kResolutionFixedHeight}, {"fixedwidth", kResolutionFixedWidth}};

class RenderDesignLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldRoot = CCFileUtils::sharedFileUtils()->getResourceRoot();
        CCFileUtils::sharedFileUtils()->setResourceRoot(dir.path());
        view = CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->createWindow("design layout", 420, 240)) << "needs an X11 display (xvfb-run)";
        ASSERT_TRUE(render_test::writePng(dir.file("white.png"), 8, 8,
                                          [](int, int) { return render_test::Rgba{255, 255, 255, 255}; }));
    }

    void TearDown() override
    {
        CCPoolManager::sharedPoolManager()->finalize();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCEGLView::purgeSharedOpenGLView();
        CCDirector::purgeDirector();
        QZModelController::destroySharedInstance();
        CCPoolManager::sharedPoolManager()->finalize();
        CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        MatrixStack::reset();
    }

    // A white picture tinted and stretched over a rectangle of design points.
    static CCSprite* box(float x, float y, float width, float height, const ccColor3B& tint)
    {
        CCSprite* sprite = CCSprite::create("white.png");
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return CCSprite::create();
        sprite->setPosition(x, y);
        sprite->setScaleX(width / 8);
        sprite->setScaleY(height / 8);
        sprite->setColor(tint);
        return sprite;
    }

    // The screen of a design of `design` points, with the director's current visible area.
    static CCNode* screen(const CCSize& design)
    {
        CCNode* root = CCNode::create();
        root->addChild(box(design.width / 2, design.height / 2, design.width, design.height, ccc3(90, 90, 100)));
        root->addChild(box(design.width / 2, design.height / 2, 240, 120, ccc3(220, 30, 30)));
        const float margin = 60;
        const struct {
            CCPoint at;
            ccColor3B tint;
        } corners[] = {{{margin, margin}, ccc3(30, 60, 230)},
                       {{design.width - margin, margin}, ccc3(40, 200, 60)},
                       {{margin, design.height - margin}, ccc3(240, 220, 40)},
                       {{design.width - margin, design.height - margin}, ccc3(230, 40, 220)}};
        const CCDirector* director = CCDirector::sharedDirector();
        for (const auto& corner : corners) {
            auto* model = new QZModelObject();
            model->setPosition(corner.at);
            const CCPoint p =
                model->edgeStickPosition(0, 0, director->getVisibleOrigin(), director->getVisibleSize(), design);
            model->release();
            root->addChild(box(p.x, p.y, 80, 80, corner.tint));
        }
        return root;
    }

    std::vector<uint8_t> draw(const WindowShape& shape, const CCSize& design, ResolutionPolicy policy)
    {
        view->setFrameSize(static_cast<float>(shape.width), static_cast<float>(shape.height));
        view->setDesignResolutionSize(design.width, design.height, policy);
        return drawn_frame::draw(view, screen(design), shape.width, shape.height);
    }

    // Every shape under every policy for one design.
    void expectAllMatch(const char* orientation, const CCSize& design)
    {
        for (const PolicyName& policy : kPolicies)
            for (const WindowShape& shape : kShapes) {
                SCOPED_TRACE(std::string(orientation) + " " + policy.name + " " + shape.name);
                golden_image::expectMatchesGolden(
                    std::string("layout/") + orientation + "-" + policy.name + "-" + shape.name, shape.width,
                    shape.height, draw(shape, design, policy.policy));
            }
    }

    testing_support::TempDir dir;
    CCEGLView* view = nullptr;

private:
    std::string m_oldRoot;
};

TEST_F(RenderDesignLayoutTest, LandscapeScreenInEveryWindowShape)
{
    expectAllMatch("landscape", CCSize(1136, 640));
}

TEST_F(RenderDesignLayoutTest, PortraitScreenInEveryWindowShape)
{
    expectAllMatch("portrait", CCSize(640, 1136));
}

TEST_F(RenderDesignLayoutTest, TheMiddleOfTheDesignIsTheMiddleOfTheWindow)
{
    // The red button's centre pixel is red in every shape and policy: nothing
    // hugs a side of the window.
    for (const PolicyName& policy : kPolicies)
        for (const WindowShape& shape : kShapes) {
            const std::vector<uint8_t> pixels = draw(shape, CCSize(1136, 640), policy.policy);
            const size_t centre = (static_cast<size_t>(shape.height / 2) * shape.width + shape.width / 2) * 4;
            EXPECT_GT(pixels[centre], 200) << policy.name << " " << shape.name;
            EXPECT_LT(pixels[centre + 2], 60) << policy.name << " " << shape.name;
        }
}

} // namespace
