// The windowed director backend driving CCApplication::run in a real X11 window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "engine/window/CCEGLView.h"
#include "engine/window/SDLDirectorBackend.h"

using namespace engine;

namespace {

// Ends the director after a number of updates.
class FrameCounter : public CCNode {
public:
    explicit FrameCounter(int frames) : m_left(frames) {}
    void update(float dt) override
    {
        m_lastDt = dt;
        // The director is ended on the update that brings the count to zero, so FrameCounter(5)
        // ends it on the fifth update; a count of zero or less never reaches zero here and never
        // calls end.
        if (--m_left == 0) CCDirector::sharedDirector()->end();
    }
    float lastDt() const { return m_lastDt; }

private:
    int m_left;
    float m_lastDt = 0;
};

// The launch hook that run() calls makes the window, the view and the backend, then starts a scene
// with a FrameCounter; the tests read backend and counter after run returns.
class WindowApp : public CCApplication {
public:
    std::shared_ptr<SDLDirectorBackend> backend;
    FrameCounter* counter = nullptr;

    bool applicationDidFinishLaunching() override
    {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        // Launch reports failure when no window can be made.
        if (!view->createWindow("frame loop", 200, 150)) return false;
        view->setDesignResolutionSize(200, 150, kResolutionShowAll);
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        // Held as a shared pointer on the app so the test can still read lastFrameTime from it
        // once run has returned.
        backend = std::make_shared<SDLDirectorBackend>(view);
        director->setBackend(backend);
        CCScene* scene = CCScene::create();
        // autorelease gives the counter to the pool, addChild gives the scene its reference, and
        // scheduleUpdate makes the director call update once per frame.
        counter = new FrameCounter(5);
        counter->autorelease();
        counter->scheduleUpdate();
        scene->addChild(counter);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(RenderFrameLoop, RunsFramesInTheWindowUntilTheDirectorEnds)
{
    {
        WindowApp app;
        EXPECT_EQ(app.run(), 0);
        ASSERT_TRUE(app.backend);
        EXPECT_TRUE(CCDirector::sharedDirector()->isEnded());
        EXPECT_EQ(CCDirector::sharedDirector()->getTotalFrames(), 5u);
        // Frame times are measured, not assumed.
        EXPECT_GT(app.backend->lastFrameTime(), 0.0);
        EXPECT_EQ(CCDirector::sharedDirector()->getWinSize(), CCSize(200, 150));
    }
    // The singletons are purged after the app has gone out of scope, so the next test starts with
    // a fresh director, view, caches and matrix stack.
    CCDirector::purgeDirector();
    CCEGLView::purgeSharedOpenGLView();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCPoolManager::sharedPoolManager()->finalize();
    MatrixStack::reset();
}

TEST(RenderFrameLoop, ClosingTheWindowEndsTheLoop)
{
    {
        WindowApp app;
        // A close request before the first frame: the loop ends at once.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // The window exists and the quit event is queued before run starts, so the loop finds the
        // close request on its first poll; the test then expects the view to want closing and
        // fewer than five frames.
        ASSERT_TRUE(CCEGLView::sharedOpenGLView()->createWindow("frame loop", 200, 150));
        SDL_PushEvent(&quit);
        EXPECT_EQ(app.run(), 0);
        EXPECT_TRUE(CCEGLView::sharedOpenGLView()->windowShouldClose());
        EXPECT_LT(CCDirector::sharedDirector()->getTotalFrames(), 5u);
    }
    CCDirector::purgeDirector();
    CCEGLView::purgeSharedOpenGLView();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCPoolManager::sharedPoolManager()->finalize();
    MatrixStack::reset();
}

} // namespace
