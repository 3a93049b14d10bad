// The demo's game field flashing in real X11 windows of the shapes the
// display goldens use, under the demo's fixed-width policy (a wide window
// shows less than the design height, a tall one more): while the flash is at
// its brightest every pixel at the window's four edges is white, also while
// a shake moves the field that holds the flash.
#include "tests/support/WindowShape.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/window/CCEGLView.h"
#include "tests/screens/field/DemoGameTest.h"
#include "tests/window/DrawnFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int width;
    int height;
    ResolutionPolicy policy = testing_support::kDemoPolicy;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

// The display goldens' shapes: 16:9 at half size, a small 16:9 window, a
// 4:3 screen, 21:9 and a tall resized window; and a tall window of a game
// whose design height fills the window (it shows less across).
const Shape kShapes[] = {{"Wide16x9", 568, 320},
                         {"Small16x9", 640, 360},
                         {"Screen4x3", 640, 480},
                         {"Wide21x9", 840, 360},
                         {"Tall", 600, 900},
                         {"TallFixedHeight", 600, 900, kResolutionFixedHeight}};

class FieldFlash : public DemoGameTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        DemoGameTest::SetUp();
        view = CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->createWindow("field flash", GetParam().width, GetParam().height))
            << "needs an X11 display (xvfb-run)";
        view->setFrameSize(GetParam().width, GetParam().height);
        view->setDesignResolutionSize(1136, 640, GetParam().policy);
    }

    void TearDown() override
    {
        DemoGameTest::TearDown();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCEGLView::purgeSharedOpenGLView();
        CCDirector::purgeDirector();
        MatrixStack::reset();
    }

    // The window's outermost rows and columns that are not white, as "x,y".
    std::vector<std::string> darkEdgePixels()
    {
        const int w = GetParam().width;
        const int h = GetParam().height;
        const std::vector<uint8_t> pixels =
            drawn_frame::draw(view, CCDirector::sharedDirector()->getRunningScene(), w, h);
        std::vector<std::string> dark;
        auto check = [&](int x, int y) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] < 235 || p[1] < 235 || p[2] < 235) dark.push_back(std::to_string(x) + "," + std::to_string(y));
        };
        for (int x = 0; x < w; ++x) {
            check(x, 0);
            check(x, h - 1);
        }
        for (int y = 0; y < h; ++y) {
            check(0, y);
            check(w - 1, y);
        }
        return dark;
    }

    CCEGLView* view = nullptr;
};

} // namespace

TEST_P(FieldFlash, CoversTheWholeWindow)
{
    ASSERT_TRUE(openMenu(0));
    step(30);
    tap(32); // Space: the menu's Play
    step(60);
    QZPScreenScene* playing = field();
    ASSERT_NE(playing, nullptr);

    // A long flash stays near full strength for the frames looked at.
    playing->flash(10);
    step(1);
    std::vector<std::string> dark = darkEdgePixels();
    EXPECT_TRUE(dark.empty()) << dark.size() << " edge pixels not white, the first at " << dark.front();

    playing->shake(1);
    for (int frame = 0; frame < 12; ++frame) {
        step(1);
        SCOPED_TRACE("shaking, frame " + std::to_string(frame));
        dark = darkEdgePixels();
        EXPECT_TRUE(dark.empty()) << dark.size() << " edge pixels not white, the first at " << dark.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FieldFlash, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
