// The bundled demo's menu and HUD as the OpenGL backend draws them in a real
// X11 window: the labels show the title, the coin count and the distance.
// Compared with tests/golden/display/*.png (QZ_UPDATE_GOLDEN=1 rewrites them).
#include "desktop/DisplayObjects.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/CCLabelBMFont.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectText.h"
#include "screens/QZPScreen.h"
#include "services/QZPProgressTables.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/GoldenWindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Half the design size: the whole design area shown at scale 0.5.
constexpr int kWidth = 568;
constexpr int kHeight = 320;

class DisplayGoldenTest : public GoldenWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWindow("display golden", kWidth, kHeight, std::string(QZ_SOURCE_DIR) + "/demo", 1136, 640));

        QZCatalogue::install();
        QZModelController* store = QZModelController::sharedInstance();
        store->clean();
        bool loaded = false;
        for (int step = 0; step < 10000 && !loaded; ++step) {
            store->setAutoRefresh(false, true);
            loaded = store->loadStep("data");
        }
        store->setAutoRefresh(true, true);
        ASSERT_TRUE(loaded);
        for (QZModel* atlas : store->modelsOfClass("QZModelAtlas"))
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
                "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".plist");
        display_objects::install();
        gScoreRecords.clear();
    }

    void TearDown() override
    {
        // The screens' running frame animations hold them in the action manager.
        for (QZPScreen* shown : m_screens) {
            shown->cleanup();
            shown->release();
        }
        display_objects::uninstall();
        gScoreRecords.clear();
        GoldenWindowTest::TearDown();
    }

    // The screen of that key, past its opening animation.
    QZPScreen* screen(const std::string& key)
    {
        auto* built = new QZPScreen();
        built->autorelease();
        EXPECT_TRUE(built->createObjectsFromModel(key));
        built->init();
        for (int frame = 0; frame < 40; ++frame) built->update(1.0f / 30);
        built->retain();
        m_screens.push_back(built);
        return built;
    }

    static std::vector<std::string> labelTexts(QZPScreen* shown)
    {
        std::vector<std::string> texts;
        for (const auto& entry : shown->objects())
            if (auto* text = dynamic_cast<QZPObjectText*>(entry.second))
                if (auto* label = dynamic_cast<CCLabelBMFont*>(text->getChildByTag(QZPObjectText::kLabelTag)))
                    texts.emplace_back(label->getString());
        return texts;
    }

    std::vector<uint8_t> render(CCNode* root)
    {
        SDLDirectorBackend backend(view);
        backend.pollEvents();
        backend.beginFrame();
        Renderer::current()->clear(0, 0, 0, 1);
        root->visit();
        Renderer::current()->flush();
        std::vector<uint8_t> pixels = view->renderer()->readPixels(0, 0, kWidth, kHeight);
        backend.endFrame();
        return pixels;
    }


private:
    std::vector<QZPScreen*> m_screens;
};

} // namespace

TEST_F(DisplayGoldenTest, MenuShowsItsTitleAndTheCoinsCollected)
{
    scoreRecordFor("").coins.total = 37;
    QZPScreen* menu = screen("QZPScreenMainMenu");
    EXPECT_EQ(labelTexts(menu), (std::vector<std::string>{"SKY DASH", "37"}));
    golden_image::expectMatchesGolden("display/menu", kWidth, kHeight, render(menu));
}

TEST_F(DisplayGoldenTest, HudShowsTheDistanceAndCoinsOfThePlay)
{
    // Without a running field the current world is the global record.
    QZPScoreRecord& record = scoreRecordFor("");
    record.distance.session = 1234.4f;
    record.coins.session = 12;
    QZPScreen* hud = screen("QZPScreenHud");
    EXPECT_EQ(labelTexts(hud), (std::vector<std::string>{"1234", "12"}));
    golden_image::expectMatchesGolden("display/hud", kWidth, kHeight, render(hud));
}
