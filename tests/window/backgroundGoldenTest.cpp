// The bundled demo's background layers (sky, clouds, far and near hills) as
// the game field builds them, drawn by the OpenGL backend in a 21:9 window
// (1000 x 400) under a fixed-height policy: the window shows more than the
// design width, so the joins between neighbouring tiles show too.
// Neighbouring tiles must meet: no column of the sky is darker than the
// columns beside it. The scene with the lights out has its own: a night sky
// with stars. In windows of every shape under the demo's own adjustment the
// layers, day and night, leave no row of the window bare. Compared with tests/golden/background/*.png
// (QZ_UPDATE_GOLDEN=1 rewrites them).
#include "tests/support/WindowShape.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectBackground.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectBackgroundLayer.h"
#include "tests/window/DrawnFrame.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/GoldenWindowTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 400;

class BackgroundGoldenTest : public GoldenWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWindow("background golden", kWidth, kHeight, std::string(QZ_SOURCE_DIR) + "/demo"));
        view->setDesignResolutionSize(1136, 640, kResolutionFixedHeight);

        QZCatalogue::install();
        ASSERT_TRUE(loadProject());
    }

    void TearDown() override
    {
        m_root = nullptr;
        GoldenWindowTest::TearDown();
    }

    // The backgrounds of the scene of that key, as its game field stacks them.
    CCNode* backgrounds(const std::string& sceneKey)
    {
        m_root = CCNode::create();
        const QZModelScreenScene* scene = nullptr;
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelScreenScene"))
            if (auto* found = dynamic_cast<QZModelScreenScene*>(model); found && found->key() == sceneKey) scene = found;
        EXPECT_NE(scene, nullptr) << sceneKey;
        if (!scene) return m_root.get();
        for (QZModel* model : scene->childrenOfClasses({"QZModelObjectBackground"})) {
            auto* background = dynamic_cast<QZModelObjectBackground*>(model);
            QZPObjectBackgroundLayer* layer = QZPObjectBackgroundLayer::create(background);
            if (!layer) continue;
            m_root->addChild(layer, background->zDepth());
            layer->release();
        }
        return m_root.get();
    }

    // Red + green + blue of a pixel (rows top first).
    static int brightness(const std::vector<uint8_t>& rgba, int x, int y)
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        return p[0] + p[1] + p[2];
    }

    RefPtr<CCNode> m_root;
};

} // namespace

TEST_F(BackgroundGoldenTest, NeighbouringTilesMeetInAWideWindow)
{
    const std::vector<uint8_t> shown = drawn_frame::draw(view, backgrounds("QZPScreenField"), kWidth, kHeight);
    // The top rows show the sky alone (a vertical gradient: every column of a
    // row alike), above the clouds.
    std::vector<int> seams;
    for (int y = 2; y < 40; y += 6) {
        for (int x = 1; x + 1 < kWidth; ++x) {
            const int here = brightness(shown, x, y);
            const int beside = (brightness(shown, x - 1, y) + brightness(shown, x + 1, y)) / 2;
            if (std::abs(here - beside) > 12) seams.push_back(x);
        }
    }
    EXPECT_TRUE(seams.empty()) << seams.size() << " seam pixels in the sky, the first at column " << seams[0];
    golden_image::expectMatchesGolden("background/wide-21x9", kWidth, kHeight, shown);
}

// With the lights out: a dark sky whose stars, dim clouds and dark hills
// cover the widest window as the day's do.
TEST_F(BackgroundGoldenTest, TheNightBackgroundsCoverAWideWindow)
{
    const std::vector<uint8_t> shown = drawn_frame::draw(view, backgrounds("QZPScreenFieldDark"), kWidth, kHeight);
    // Every pixel shows a background (none is left black by a gap between
    // tiles), and the whole is dark: the sky at its top is darker than any
    // day sky's.
    int uncovered = 0;
    long total = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int b = brightness(shown, x, y);
            uncovered += b == 0;
            total += b;
        }
    EXPECT_EQ(uncovered, 0);
    EXPECT_LT(total / (kWidth * kHeight), 3 * 90);
    golden_image::expectMatchesGolden("background/wide-21x9-dark", kWidth, kHeight, shown);
}

namespace {

// The window shapes a person may give the player: the design's 16:9, 4:3,
// 21:9, a tall resized window, a wide short one and two very narrow ones.
struct CoverShape {
    const char* name;
    int width;
    int height;
};
const CoverShape kCoverShapes[] = {{"Wide16x9", 568, 320}, {"Screen4x3", 640, 480}, {"Wide21x9", 840, 360},
                                   {"Tall", 600, 900},     {"WideShort", 1000, 400}, {"Narrow", 450, 900},
                                   {"Narrower", 400, 1000}};

class BackgroundCoverTest : public BackgroundGoldenTest, public ::testing::WithParamInterface<CoverShape> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            openWindow("background cover", GetParam().width, GetParam().height, std::string(QZ_SOURCE_DIR) + "/demo",
                       1136, 640));
        view->setDesignResolutionSize(1136, 640, testing_support::kDemoPolicy);
        QZCatalogue::install();
        ASSERT_TRUE(loadProject());
    }
};

} // namespace

// Day and night, the field's layers (sky, clouds, hills, earth) leave no
// row of the window uncovered (the clear colour, black, across it), before
// and after scrolling.
TEST_P(BackgroundCoverTest, TheLayersCoverTheWholeWindow)
{
    const int w = GetParam().width;
    const int h = GetParam().height;
    for (const char* key : {"QZPScreenField", "QZPScreenFieldDark"}) {
        SCOPED_TRACE(key);
        CCNode* root = backgrounds(key);
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step == 0 ? "at the start" : "scrolled");
            const std::vector<uint8_t> shown = drawn_frame::draw(view, root, w, h);
            int blackRows = 0;
            int firstBlack = -1;
            for (int y = 0; y < h; ++y) {
                int black = 0;
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = &shown[(static_cast<size_t>(y) * w + x) * 4];
                    black += p[0] == 0 && p[1] == 0 && p[2] == 0;
                }
                if (black == w && firstBlack < 0) firstBlack = y;
                blackRows += black == w;
            }
            EXPECT_EQ(blackRows, 0) << "rows left black, the first " << firstBlack << " from the top";
            for (CCObject* child : *root->getChildren())
                static_cast<QZPObjectBackgroundLayer*>(child)->scrollBy(700, 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BackgroundCoverTest, ::testing::ValuesIn(kCoverShapes),
                         [](const ::testing::TestParamInfo<CoverShape>& info) { return std::string(info.param.name); });
