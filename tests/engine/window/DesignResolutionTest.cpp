#include "engine/platform/CCApplication.h"

#include <gtest/gtest.h>

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/ResolutionPolicy.h"

#include <SDL2/SDL.h>

#include <ostream>

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    CCSize frame;
    CCSize design;
    ResolutionPolicy policy;
    float expectedScaleX;
    float expectedScaleY;
    CCRect expectedViewPort; // the design area on the frame
    CCSize expectedVisibleSize;
    CCPoint expectedVisibleOrigin;
    CCRect expectedDrawRect; // what the frame draws into
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

void expectRect(const CCRect& actual, const CCRect& expected, const char* what)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

class DesignLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DesignLayoutTest, FitsDesignToFrame)
{
    const LayoutCase& c = GetParam();
    const DesignLayout layout = computeDesignLayout(c.frame, c.design, c.policy);
    // The design area keeps its size whatever the window's shape.
    EXPECT_FLOAT_EQ(layout.designSize.width, c.design.width);
    EXPECT_FLOAT_EQ(layout.designSize.height, c.design.height);
    EXPECT_NEAR(layout.scaleX, c.expectedScaleX, 1e-5);
    EXPECT_NEAR(layout.scaleY, c.expectedScaleY, 1e-5);
    expectRect(layout.viewPort, c.expectedViewPort, "viewport");
    expectRect(CCRect(layout.visibleOrigin.x, layout.visibleOrigin.y, layout.visibleSize.width,
                      layout.visibleSize.height),
               CCRect(c.expectedVisibleOrigin.x, c.expectedVisibleOrigin.y, c.expectedVisibleSize.width,
                      c.expectedVisibleSize.height),
               "visible area");
    expectRect(layout.drawRect, c.expectedDrawRect, "draw rectangle");

    // Whatever the policy, the middle of the design area is the middle of the window...
    EXPECT_NEAR(layout.viewPort.origin.x + layout.viewPort.size.width / 2, c.frame.width / 2, 1e-3);
    EXPECT_NEAR(layout.viewPort.origin.y + layout.viewPort.size.height / 2, c.frame.height / 2, 1e-3);
    // ...and the visible area is centred on the design area.
    EXPECT_NEAR(layout.visibleOrigin.x + layout.visibleSize.width / 2, c.design.width / 2, 1e-3);
    EXPECT_NEAR(layout.visibleOrigin.y + layout.visibleSize.height / 2, c.design.height / 2, 1e-3);
}

const CCSize kLandscape(1136, 640);
const CCSize kPortrait(640, 1136);

// Frames of 16:9 (1600 x 900), 16:10 (1280 x 800), 4:3 (800 x 600), 1:1 (800 x 800)
// and 21:9 (2520 x 1080); the landscape and the portrait design.
INSTANTIATE_TEST_SUITE_P(
    Policies, DesignLayoutTest,
    ::testing::Values(
        // Fixed height: 640 points high; narrower windows show the middle of the design area,
        // wider ones show more on both sides.
        LayoutCase{"FixedHeight_16x9", {1600, 900}, kLandscape, kResolutionFixedHeight, 1.40625f, 1.40625f,
                   {1.25f, 0, 1597.5f, 900}, {1137.77778f, 640}, {-0.88889f, 0}, {0, 0, 1600, 900}},
        LayoutCase{"FixedHeight_16x10", {1280, 800}, kLandscape, kResolutionFixedHeight, 1.25f, 1.25f,
                   {-70, 0, 1420, 800}, {1024, 640}, {56, 0}, {0, 0, 1280, 800}},
        LayoutCase{"FixedHeight_4x3", {800, 600}, kLandscape, kResolutionFixedHeight, 0.9375f, 0.9375f,
                   {-132.5f, 0, 1065, 600}, {853.33333f, 640}, {141.33333f, 0}, {0, 0, 800, 600}},
        LayoutCase{"FixedHeight_1x1", {800, 800}, kLandscape, kResolutionFixedHeight, 1.25f, 1.25f,
                   {-310, 0, 1420, 800}, {640, 640}, {248, 0}, {0, 0, 800, 800}},
        LayoutCase{"FixedHeight_21x9", {2520, 1080}, kLandscape, kResolutionFixedHeight, 1.6875f, 1.6875f,
                   {301.5f, 0, 1917, 1080}, {1493.33333f, 640}, {-178.66667f, 0}, {0, 0, 2520, 1080}},
        LayoutCase{"FixedHeightPortrait_16x9", {1600, 900}, kPortrait, kResolutionFixedHeight, 0.79225352f,
                   0.79225352f, {546.47887f, 0, 507.04225f, 900}, {2019.55556f, 1136}, {-689.77778f, 0},
                   {0, 0, 1600, 900}},
        // Fixed width: 1136 points wide; the height follows the window.
        LayoutCase{"FixedWidth_4x3", {800, 600}, kLandscape, kResolutionFixedWidth, 0.70422535f, 0.70422535f,
                   {0, 74.64789f, 800, 450.70423f}, {1136, 852}, {0, -106}, {0, 0, 800, 600}},
        LayoutCase{"FixedWidth_1x1", {800, 800}, kLandscape, kResolutionFixedWidth, 0.70422535f, 0.70422535f,
                   {0, 174.64789f, 800, 450.70423f}, {1136, 1136}, {0, -248}, {0, 0, 800, 800}},
        LayoutCase{"FixedWidthPortrait_16x9", {1600, 900}, kPortrait, kResolutionFixedWidth, 2.5f, 2.5f,
                   {0, -970, 1600, 2840}, {640, 360}, {0, 388}, {0, 0, 1600, 900}},
        // No border: covers the window, crops the middle of the design area.
        LayoutCase{"NoBorder_4x3", {800, 600}, kLandscape, kResolutionNoBorder, 0.9375f, 0.9375f,
                   {-132.5f, 0, 1065, 600}, {853.33333f, 640}, {141.33333f, 0}, {0, 0, 800, 600}},
        LayoutCase{"NoBorder_21x9", {2520, 1080}, kLandscape, kResolutionNoBorder, 2.21830986f, 2.21830986f,
                   {0, -169.85915f, 2520, 1419.71831f}, {1136, 486.85714f}, {0, 76.57143f}, {0, 0, 2520, 1080}},
        LayoutCase{"NoBorderPortrait_16x10", {1280, 800}, kPortrait, kResolutionNoBorder, 2, 2,
                   {0, -736, 1280, 2272}, {640, 400}, {0, 368}, {0, 0, 1280, 800}},
        // Show all: the whole design area, empty borders around it.
        LayoutCase{"ShowAll_4x3", {800, 600}, kLandscape, kResolutionShowAll, 0.70422535f, 0.70422535f,
                   {0, 74.64789f, 800, 450.70423f}, {1136, 640}, {0, 0}, {0, 74.64789f, 800, 450.70423f}},
        // Exact fit: stretched, nothing cropped or added.
        LayoutCase{"ExactFit_4x3", {800, 600}, kLandscape, kResolutionExactFit, 0.70422535f, 0.9375f,
                   {0, 0, 800, 600}, {1136, 640}, {0, 0}, {0, 0, 800, 600}},
        // The design's own size gives the same result under every policy.
        LayoutCase{"NoBorderExact", {1136, 640}, kLandscape, kResolutionNoBorder, 1, 1, {0, 0, 1136, 640},
                   {1136, 640}, {0, 0}, {0, 0, 1136, 640}},
        LayoutCase{"FixedWidthExact", {1136, 640}, kLandscape, kResolutionFixedWidth, 1, 1, {0, 0, 1136, 640},
                   {1136, 640}, {0, 0}, {0, 0, 1136, 640}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(DesignLayout, DegenerateSizesKeepUnitScale)
{
    const DesignLayout zeroFrame = computeDesignLayout({0, 0}, {1136, 640}, kResolutionNoBorder);
    EXPECT_FLOAT_EQ(zeroFrame.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(zeroFrame.viewPort.size.width, 0.0f);
    const DesignLayout zeroDesign = computeDesignLayout({800, 600}, {0, 640}, kResolutionFixedHeight);
    EXPECT_FLOAT_EQ(zeroDesign.scaleY, 1.0f);
}

class EGLViewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CCEGLView::purgeSharedOpenGLView();
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
    }
};

TEST_F(EGLViewTest, DesignResolutionReachesTheDirector)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_FALSE(view->isOpenGLReady());
    view->setFrameSize(1152, 648);
    view->setFrameZoomFactor(1.0f);
    view->setDesignResolutionSize(1136, 640, kResolutionFixedHeight);

    EXPECT_EQ(view->getResolutionPolicy(), kResolutionFixedHeight);
    EXPECT_FLOAT_EQ(view->getScaleX(), 648.0f / 640.0f);
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_FLOAT_EQ(director->getWinSize().width, 1136);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 640);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 648.0f / 640.0f);

    // A new frame keeps the policy and design and updates the director: a
    // square window shows the middle 640 x 640 points of the design area.
    view->setFrameSize(640, 640);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 1136);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 640);
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 640);
    EXPECT_FLOAT_EQ(director->getVisibleOrigin().x, 248);
}

TEST_F(EGLViewTest, NoBorderCentresTheDesignAreaWithoutContentOffset)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(800, 600);
    view->setDesignResolutionSize(1136, 640, kResolutionNoBorder);
    // Content placed at half the window size less the offset (the loading
    // splash) lands in the middle of what the window shows.
    const CCDirector* director = CCDirector::sharedDirector();
    EXPECT_EQ(director->getContentOffset(), CCPointZero);
    const CCPoint splash = CCPoint(director->getWinSize().width / 2, director->getWinSize().height / 2) -
                           director->getContentOffset();
    EXPECT_NEAR(splash.x, director->getVisibleOrigin().x + director->getVisibleSize().width / 2, 1e-3);
    EXPECT_NEAR(splash.y, director->getVisibleOrigin().y + director->getVisibleSize().height / 2, 1e-3);
    EXPECT_NEAR(director->getVisibleOrigin().x, 141.3333f, 1e-3);
    // The window's centre is the design area's centre.
    const CCPoint centre = view->convertWindowPointToDesign(400, 300);
    EXPECT_NEAR(centre.x, 568, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
}

TEST_F(EGLViewTest, FixedHeightWindowPointsLandOnTheCentredDesignArea)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(800, 800);
    view->setDesignResolutionSize(1136, 640, kResolutionFixedHeight);
    // Top-left origin: the window's centre is the design area's centre, its
    // left edge the visible area's left edge.
    const CCPoint centre = view->convertWindowPointToDesign(400, 400);
    EXPECT_NEAR(centre.x, 568, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
    const CCPoint leftTop = view->convertWindowPointToDesign(0, 0);
    EXPECT_NEAR(leftTop.x, 248, 1e-3);
    EXPECT_NEAR(leftTop.y, 0, 1e-3);
    // A wide window shows space left of the design area.
    view->setFrameSize(1900, 700);
    EXPECT_NEAR(view->convertWindowPointToDesign(0, 700).x, (1136 - 1900 / (700 / 640.0f)) / 2, 1e-3);
    EXPECT_NEAR(view->convertWindowPointToDesign(0, 700).y, 640, 1e-3);
}

TEST_F(EGLViewTest, InvalidDesignRequestsAreIgnored)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(800, 600);
    view->setDesignResolutionSize(1136, 640, kResolutionShowAll);
    view->setDesignResolutionSize(0, 640, kResolutionNoBorder);
    view->setFrameZoomFactor(0);
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionShowAll);
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 1.0f);
}

TEST_F(EGLViewTest, HookSeesEventsFirstAndCanStopThem)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    std::vector<std::string> order;
    view->setWndProc([&](const SDL_Event& e, bool& processed) {
        order.push_back("hook");
        processed = e.type == SDL_KEYDOWN;
    });
    const int id = view->addEventListener([&](const SDL_Event&) { order.push_back("listener"); });

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    view->handleEvent(key);
    EXPECT_FALSE(view->windowShouldClose());
    view->handleEvent(quit);
    EXPECT_TRUE(view->windowShouldClose());
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "hook", "listener"}));

    view->removeEventListener(id);
    view->handleEvent(quit);
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(EGLViewTest, MinimisingSendsTheApplicationToTheBackgroundOnce)
{
    struct Application : engine::CCApplication {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { calls.push_back("background"); }
        void applicationWillEnterForeground() override { calls.push_back("foreground"); }
        std::vector<std::string> calls;
    } application;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const auto send = [view](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        view->handleEvent(event);
    };
    send(SDL_WINDOWEVENT_RESTORED); // not minimised: nothing to come back from
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_RESTORED);
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_MAXIMIZED); // a maximised window minimised comes back maximised
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(EGLViewTest, RefusesTheInvisibleDriver)
{
    // The headless runner runs SDL on its dummy driver: the view must not
    // pretend to have a window there.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        EXPECT_FALSE(view->createWindow("Player", 320, 200, false));
        EXPECT_FALSE(view->isOpenGLReady());
        EXPECT_EQ(view->getX11WindowId(), 0u);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
