/*
 * Checks how a design resolution is fitted to a window frame and how the shared view passes it on.
 * A parameterised table runs computeDesignLayout over frame, design and policy combinations and
 * compares design size, uniform scale, viewport, visible size and visible origin. A separate case
 * checks that degenerate sizes fall back to unit scale. The other tests drive the shared CCEGLView
 * through design size reaching the director, no-border centring, rejected settings, event hook and
 * listener order, minimise and restore as background and foreground, and window creation on a
 * non-x11 SDL driver.
 */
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

// One row of the policy table: the inputs frame, design and policy, then every value the layout
// must produce; the name labels the generated test.
struct LayoutCase {
    const char* name;
    CCSize frame;
    CCSize design;
    ResolutionPolicy policy;
    CCSize expectedDesign;
    float expectedScale;
    CCRect expectedViewPort;
    CCSize expectedVisibleSize;
    CCPoint expectedVisibleOrigin;
};

// Lets gtest print a case by its name instead of dumping its raw bytes in failure messages.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The table follows one rule. No border takes the larger of frame/design per axis: 800 x 600
// against 1136 x 640 gives max(0.704, 0.9375) = 0.9375, a viewport 1065 wide at (800 - 1065) / 2 =
// -132.5, and a visible width of 800 / 0.9375 = 853.33 starting at (1136 - 853.33) / 2 = 141.33.
// The fixed policies scale by the held side and round the other design side up, so 853.33 becomes
// 854 and the viewport overhangs the frame by a fraction of a pixel.
TEST_P(DesignLayoutTest, FitsDesignToFrame)
{
    const LayoutCase& c = GetParam();
    const DesignLayout layout = computeDesignLayout(c.frame, c.design, c.policy);
    EXPECT_FLOAT_EQ(layout.designSize.width, c.expectedDesign.width);
    EXPECT_FLOAT_EQ(layout.designSize.height, c.expectedDesign.height);
    // Both axes must share one scale; no case in the table stretches.
    EXPECT_FLOAT_EQ(layout.scaleX, c.expectedScale);
    EXPECT_FLOAT_EQ(layout.scaleY, c.expectedScale);
    // Viewport and visible values come from divisions, so they are compared within 1e-3 rather
    // than exactly.
    EXPECT_NEAR(layout.viewPort.origin.x, c.expectedViewPort.origin.x, 1e-3);
    EXPECT_NEAR(layout.viewPort.origin.y, c.expectedViewPort.origin.y, 1e-3);
    EXPECT_NEAR(layout.viewPort.size.width, c.expectedViewPort.size.width, 1e-3);
    EXPECT_NEAR(layout.viewPort.size.height, c.expectedViewPort.size.height, 1e-3);
    EXPECT_NEAR(layout.visibleSize.width, c.expectedVisibleSize.width, 1e-3);
    EXPECT_NEAR(layout.visibleSize.height, c.expectedVisibleSize.height, 1e-3);
    EXPECT_NEAR(layout.visibleOrigin.x, c.expectedVisibleOrigin.x, 1e-3);
    EXPECT_NEAR(layout.visibleOrigin.y, c.expectedVisibleOrigin.y, 1e-3);
}

// Frames of 1152 x 648 (16:9, a 60 % window on 1920 x 1080), 800 x 600 (4:3) and others,
// landscape 1136 x 640 and portrait 640 x 1136 designs.
INSTANTIATE_TEST_SUITE_P(
    Policies, DesignLayoutTest,
    ::testing::Values(
        // Landscape 4:3 frame: no border scales by height (600/640) and crops the sides.
        LayoutCase{"NoBorderLandscape", {800, 600}, {1136, 640}, kResolutionNoBorder, {1136, 640}, 0.9375f,
                   {-132.5f, 0, 1065, 600}, {853.33333f, 640}, {141.33333f, 0}},
        // Fixed height keeps 640 points high and widens the design to the frame's aspect.
        LayoutCase{"FixedHeightLandscape", {800, 600}, {1136, 640}, kResolutionFixedHeight, {854, 640}, 0.9375f,
                   {-0.3125f, 0, 800.625f, 600}, {854, 640}, {0, 0}},
        // Fixed width keeps 1136 points wide: 800/1136 and a taller design.
        LayoutCase{"FixedWidthLandscape", {900, 600}, {1136, 640}, kResolutionFixedWidth, {1136, 758},
                   900.0f / 1136.0f, {0, -0.264069f, 900, 600.52814f}, {1136, 758}, {0, 0}},
        // Portrait design in a landscape frame: no border scales by width and crops top and bottom.
        LayoutCase{"NoBorderPortrait", {1152, 648}, {640, 1136}, kResolutionNoBorder, {640, 1136}, 1.8f,
                   {0, -698.4f, 1152, 2044.8f}, {640, 360}, {0, 388}},
        LayoutCase{"FixedHeightPortrait", {1152, 648}, {640, 1136}, kResolutionFixedHeight, {2020, 1136},
                   648.0f / 1136.0f, {-0.12677f, 0, 1152.25354f, 648}, {2020, 1136}, {0, 0}},
        LayoutCase{"FixedWidthPortrait", {1000, 648}, {640, 1136}, kResolutionFixedWidth, {640, 415}, 1.5625f,
                   {0, -0.21875f, 1000, 648.4375f}, {640, 415}, {0, 0}},
        // An exact 16:9 frame gives the same result under every policy.
        LayoutCase{"NoBorderExact", {1136, 640}, {1136, 640}, kResolutionNoBorder, {1136, 640}, 1.0f,
                   {0, 0, 1136, 640}, {1136, 640}, {0, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// With a zero frame or a zero design side the layout keeps a scale of 1 instead of the ratio, and
// a zero frame yields a zero-width viewport.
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
    // The view, director and pool are shared singletons; purging them after each test keeps one
    // test's frame size, policy and listeners out of the next.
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
    // No window has been created, so GL is not ready, though sizes can still be set.
    EXPECT_FALSE(view->isOpenGLReady());
    view->setFrameSize(1152, 648);
    view->setFrameZoomFactor(1.0f);
    view->setDesignResolutionSize(1136, 640, kResolutionFixedHeight);

    EXPECT_EQ(view->getResolutionPolicy(), kResolutionFixedHeight);
    // Fixed height holds 640 points in 648 pixels, a scale of 648 / 640 = 1.0125, which also
    // becomes the director's content scale factor.
    EXPECT_FLOAT_EQ(view->getScaleX(), 648.0f / 640.0f);
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_FLOAT_EQ(director->getWinSize().width, 1138); // ceil(1152 / 1.0125)
    EXPECT_FLOAT_EQ(director->getWinSize().height, 640);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 648.0f / 640.0f);

    // A new frame keeps the policy and design and updates the director.
    view->setFrameSize(640, 640);
    // 640 / 640 gives a scale of 1, so the width becomes 640 / 1 = 640 and the height stays at 640
    // points.
    EXPECT_FLOAT_EQ(director->getWinSize().width, 640);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 640);
}

TEST_F(EGLViewTest, NoBorderCentresTheDesignAreaWithoutContentOffset)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(800, 600);
    view->setDesignResolutionSize(1136, 640, kResolutionNoBorder);
    // Content placed at half the window size less the offset (the loading
    // splash) lands in the middle of what the window shows.
    const CCDirector* director = CCDirector::sharedDirector();
    // No border keeps the win size at the full design of 1136 x 640 and reports no content offset,
    // so centring comes from the visible origin.
    EXPECT_EQ(director->getContentOffset(), CCPointZero);
    const CCPoint splash = CCPoint(director->getWinSize().width / 2, director->getWinSize().height / 2) -
                           director->getContentOffset();
    // The win size centre of 568 equals 141.33 + 853.33 / 2, so a point at half the win size sits
    // in the middle of the cropped view.
    EXPECT_NEAR(splash.x, director->getVisibleOrigin().x + director->getVisibleSize().width / 2, 1e-3);
    EXPECT_NEAR(splash.y, director->getVisibleOrigin().y + director->getVisibleSize().height / 2, 1e-3);
    EXPECT_NEAR(director->getVisibleOrigin().x, 141.3333f, 1e-3);
    // The window's centre is the design area's centre.
    const CCPoint centre = view->convertWindowPointToDesign(400, 300);
    // With scale 0.9375 and viewport x -132.5: (400 + 132.5) / 0.9375 = 568 and 300 / 0.9375 =
    // 320.
    EXPECT_NEAR(centre.x, 568, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
}

TEST_F(EGLViewTest, InvalidDesignRequestsAreIgnored)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(800, 600);
    view->setDesignResolutionSize(1136, 640, kResolutionShowAll);
    // A zero design width is rejected and the ShowAll policy stays in force; the zero zoom factor
    // after it is also rejected, so the factor stays 1.
    view->setDesignResolutionSize(0, 640, kResolutionNoBorder);
    view->setFrameZoomFactor(0);
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionShowAll);
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 1.0f);
}

TEST_F(EGLViewTest, HookSeesEventsFirstAndCanStopThem)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    std::vector<std::string> order;
    // The hook runs before any listener, and setting processed stops the event there, here for
    // key-down only.
    view->setWndProc([&](const SDL_Event& e, bool& processed) {
        order.push_back("hook");
        processed = e.type == SDL_KEYDOWN;
    });
    const int id = view->addEventListener([&](const SDL_Event&) { order.push_back("listener"); });

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // The hook consumes the key, so the listener does not run and the window is not asked to
    // close.
    view->handleEvent(key);
    EXPECT_FALSE(view->windowShouldClose());
    // Quit passes the hook, reaches the listener and marks the window for closing.
    view->handleEvent(quit);
    EXPECT_TRUE(view->windowShouldClose());
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "hook", "listener"}));

    // After removal only the hook still sees events, so the next quit adds one entry, not two.
    view->removeEventListener(id);
    view->handleEvent(quit);
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(EGLViewTest, MinimisingSendsTheApplicationToTheBackgroundOnce)
{
    // Records the background and foreground notifications that the view sends for window events.
    struct Application : engine::CCApplication {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { calls.push_back("background"); }
        void applicationWillEnterForeground() override { calls.push_back("foreground"); }
        std::vector<std::string> calls;
    } application;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    // Builds and delivers a bare window event of the given kind.
    const auto send = [view](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        view->handleEvent(event);
    };
    send(SDL_WINDOWEVENT_RESTORED); // not minimised: nothing to come back from
    send(SDL_WINDOWEVENT_MINIMIZED);
    // A second minimise while already minimised sends nothing more.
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
    // Only drivers other than x11 are expected to refuse a window; on x11 nothing is checked.
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        EXPECT_FALSE(view->createWindow("Player", 320, 200, false));
        EXPECT_FALSE(view->isOpenGLReady());
        // With no window made there is no X11 window id, so it reads 0.
        EXPECT_EQ(view->getX11WindowId(), 0u);
    }
    // Matches the SDL_InitSubSystem above so the video subsystem is not left running for later
    // tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
