/*
 * Checks that the SDL director backend measures frame time on a manual clock and takes its closing
 * from the view. Each test starts the clock at 100 seconds of manual time; teardown returns to
 * system time before dropping the shared view and director, so every test begins with fresh
 * singletons.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/platform/CCDirector.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"

using namespace engine;

namespace {

class DirectorBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::useManualTime(100.0); }
    void TearDown() override
    {
        Clock::useSystemTime();
        CCEGLView::purgeSharedOpenGLView();
        CCDirector::purgeDirector();
    }
};

TEST_F(DirectorBackendTest, FrameTimeIsMeasuredBetweenFrames)
{
    SDLDirectorBackend backend(CCEGLView::sharedOpenGLView());
    // The first frame has nothing to measure against: it steps by the interval.
    EXPECT_FLOAT_EQ(backend.nextFrameDelta(1.0 / 60), 1.0f / 60);
    // After 20 ms of manual time the next delta is exactly those 20 ms, not the requested
    // interval.
    Clock::advance(0.020);
    EXPECT_NEAR(backend.nextFrameDelta(1.0 / 60), 0.020, 1e-6);
    Clock::advance(0.5);
    EXPECT_NEAR(backend.nextFrameDelta(1.0 / 60), 0.5, 1e-6);
    EXPECT_NEAR(backend.lastFrameTime(), 0.5, 1e-6);
}

TEST_F(DirectorBackendTest, ClosesWithTheView)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    SDLDirectorBackend backend(view);
    EXPECT_FALSE(backend.shouldClose());
    view->end();
    EXPECT_TRUE(backend.shouldClose());
    // A backend with no view reports closed.
    EXPECT_TRUE(SDLDirectorBackend(nullptr).shouldClose());
}

} // namespace
