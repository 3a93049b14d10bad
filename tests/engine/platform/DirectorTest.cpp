/*
 * Drives the shared CCDirector one frame at a time and reads back a journal of scene, backend and
 * pool events. Scene changes and end() are only requests that the next stepFrame carries out
 * before updating and drawing. A CCApplication's run loop is checked to stop when the director
 * ends, when the backend reports closing, or when launching fails. Every fixture test starts from
 * an empty g_journal. TearDown purges the director and finalizes the autorelease pool, so the next
 * test gets a fresh singleton and no leftover autoreleased scenes.
 */
#include "engine/base/Base.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/DirectorBackend.h"
#include "engine/scene/CCScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by every scene, witness and backend in this file, so one vector shows the order of their
// calls across objects.
std::vector<std::string> g_journal;
using Names = std::vector<std::string>;

// A scene that writes "name.event" for each lifecycle call, then forwards to CCScene so the real
// running state still changes.
class TraceScene : public CCScene {
public:
    explicit TraceScene(std::string name) : m_name(std::move(name)) {}
    // init, then autorelease, so the pool holds the only reference until the director retains the
    // scene; a scene never handed over is freed at the next drain.
    static TraceScene* make(const std::string& name)
    {
        TraceScene* scene = new TraceScene(name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        g_journal.push_back(m_name + ".enter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        g_journal.push_back(m_name + ".entered");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        g_journal.push_back(m_name + ".exit");
        CCScene::onExit();
    }
    void cleanup() override
    {
        g_journal.push_back(m_name + ".cleanup");
        CCScene::cleanup();
    }
    void update(float) override
    {
        g_journal.push_back(m_name + ".update");
        if (onUpdate) onUpdate();
    }
    // Does not call CCScene::draw, so the journal shows exactly one draw entry per frame for each
    // drawn scene.
    void draw() override { g_journal.push_back(m_name + ".draw"); }

    std::function<void()> onUpdate;

private:
    std::string m_name;
};

// Writes into the journal when the pool lets it go.
class PoolWitness : public CCObject {
public:
    ~PoolWitness() override { g_journal.push_back("drained"); }
};

// A backend with no clock of its own: each frame's delta is exactly the interval asked for, and it
// closes once closeAfterPolls polls have happened.
class RecordingBackend : public DirectorBackend {
public:
    double now() const override { return 0; }
    float nextFrameDelta(double interval) override { return static_cast<float>(interval); }
    void pollEvents() override
    {
        ++polls;
        // With closeAfterPolls 0 the check is skipped, so the backend never closes; with 5 it
        // closes on the fifth poll.
        if (closeAfterPolls && polls >= closeAfterPolls) closing = true;
    }
    bool shouldClose() const override { return closing; }
    void beginFrame() override { g_journal.push_back("begin"); }
    void endFrame() override { g_journal.push_back("end"); }

    int polls = 0;
    int closeAfterPolls = 0;
    bool closing = false;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal.clear(); }
    // The director goes first so it releases its scenes; finalizing the pool afterwards frees
    // whatever is still autoreleased.
    void TearDown() override
    {
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
    }
    CCDirector* director() { return CCDirector::sharedDirector(); }
    // The journal is cleared first, so the result holds only what this one 1/60 s step did.
    Names frame()
    {
        g_journal.clear();
        director()->stepFrame(1.0f / 60);
        return g_journal;
    }
};

} // namespace

TEST_F(DirectorTest, RunWithSceneEntersOnTheNextFrame)
{
    TraceScene* scene = TraceScene::make("a");
    director()->runWithScene(scene);
    // Nothing has been entered yet: the running scene stays null until the next frame takes the
    // request.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(g_journal, Names{});
    EXPECT_EQ(frame(), (Names{"a.enter", "a.entered", "a.draw"}));
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame)
{
    TraceScene* first = TraceScene::make("a");
    const RefPtr<TraceScene> keepFirst(first); // looked at after the director let it go
    director()->runWithScene(first);
    frame();
    TraceScene* second = TraceScene::make("b"); // made now: each frame drains the pool
    first->scheduleUpdate();
    bool asked = false;
    first->onUpdate = [&] {
        // Guarded by asked, so the replace request is sent only on the first update, not on the
        // following frame where a is still updated.
        if (!asked) director()->replaceScene(second);
        asked = true;
    };
    // The frame that asks still updates and draws the old scene.
    EXPECT_EQ(frame(), (Names{"a.update", "a.draw"}));
    EXPECT_EQ(director()->getRunningScene(), first);
    // Scheduled before the swap frame, so b also updates in the same frame it is entered.
    second->scheduleUpdate();
    EXPECT_EQ(frame(), (Names{"a.exit", "a.cleanup", "b.enter", "b.entered", "b.update", "b.draw"}));
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
}

TEST_F(DirectorTest, TheLastReplaceOfAFrameWins)
{
    director()->runWithScene(TraceScene::make("a"));
    frame();
    director()->replaceScene(TraceScene::make("b"));
    director()->replaceScene(TraceScene::make("c"));
    // b is dropped without ever being entered or cleaned up, because the later replace overwrote
    // the pending request.
    EXPECT_EQ(frame(), (Names{"a.exit", "a.cleanup", "c.enter", "c.entered", "c.draw"}));
}

TEST_F(DirectorTest, FrameOrderIsSceneChangeUpdateDrawThenDrain)
{
    // This backend brackets the draw with begin and end in the journal.
    director()->setBackend(std::make_shared<RecordingBackend>());
    TraceScene* scene = TraceScene::make("a");
    scene->scheduleUpdate();
    // Each update autoreleases a witness, so its "drained" entry marks when the pool is emptied in
    // the frame.
    scene->onUpdate = [] { (new PoolWitness())->autorelease(); };
    director()->runWithScene(scene);
    EXPECT_EQ(frame(), (Names{"a.enter", "a.entered", "a.update", "begin", "a.draw", "end", "drained"}));
}

TEST_F(DirectorTest, EndExitsTheSceneAtTheNextFrame)
{
    TraceScene* scene = TraceScene::make("a");
    director()->runWithScene(scene);
    frame();
    director()->end();
    // end() is also deferred: the director is not ended until the next frame exits the scene.
    EXPECT_FALSE(director()->isEnded());
    EXPECT_EQ(frame(), (Names{"a.exit", "a.cleanup"}));
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // Once ended, further steps touch no scene and no backend.
    EXPECT_EQ(frame(), Names{});
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames)
{
    TraceScene* scene = TraceScene::make("a");
    scene->scheduleUpdate();
    director()->runWithScene(scene);
    frame();
    director()->stopAnimation();
    // While stopped, a step neither updates nor draws; starting again resumes both.
    EXPECT_EQ(frame(), Names{});
    director()->startAnimation();
    EXPECT_EQ(frame(), (Names{"a.update", "a.draw"}));
}

TEST_F(DirectorTest, ViewMetricsDriveWinSizeAndNewScenes)
{
    // Before any metrics are set, the window size is 1136x640.
    EXPECT_EQ(director()->getWinSize(), CCSize(1136, 640));
    ViewMetrics metrics;
    metrics.winSize = CCSize(640, 1136);
    metrics.visibleOrigin = CCPoint(0, 20);
    metrics.visibleSize = CCSize(640, 1096);
    metrics.contentOffset = CCPoint(3, 4);
    metrics.contentScale = 2;
    director()->setViewMetrics(metrics);
    EXPECT_EQ(director()->getWinSize(), CCSize(640, 1136));
    // Pixel size is the window size times contentScale: 640*2 = 1280 and 1136*2 = 2272.
    EXPECT_EQ(director()->getWinSizeInPixels(), CCSize(1280, 2272));
    EXPECT_EQ(director()->getVisibleOrigin(), CCPoint(0, 20));
    EXPECT_EQ(director()->getVisibleSize(), CCSize(640, 1096));
    EXPECT_EQ(director()->getContentOffset(), CCPoint(3, 4));
    // A newly created scene takes the current window size as its content size.
    EXPECT_EQ(CCScene::create()->getContentSize(), CCSize(640, 1136));
    // The y axis is flipped against the window height: 1136 - 100 = 1036, while x stays 10.
    EXPECT_EQ(director()->convertToGL(CCPoint(10, 100)), CCPoint(10, 1036));
}

namespace {

// On launch it runs a scene that counts its updates and ends the director on the
// endAfterUpdates-th one.
class TestApplication : public CCApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        if (!launchSucceeds) return false;
        TraceScene* scene = TraceScene::make("app");
        scene->scheduleUpdate();
        scene->onUpdate = [this] {
            // updates counts up from 1, so an endAfterUpdates of -1 is never reached and only the
            // backend can stop the loop.
            if (++updates == endAfterUpdates) CCDirector::sharedDirector()->end();
        };
        CCDirector::sharedDirector()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    bool launchSucceeds = true;
    int launches = 0;
    int updates = 0;
    int endAfterUpdates = 3;
};

} // namespace

TEST_F(DirectorTest, ApplicationRunReturnsAfterTheDirectorEnds)
{
    TestApplication app;
    // Constructing an application makes it the shared one.
    EXPECT_EQ(CCApplication::sharedApplication(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.updates, 3);
    EXPECT_TRUE(director()->isEnded());
    // The loop's last work was to exit and clean up the scene, so cleanup is the final journal
    // entry.
    EXPECT_EQ(g_journal.back(), "app.cleanup");
}

TEST_F(DirectorTest, ApplicationRunStopsWhenTheBackendCloses)
{
    auto backend = std::make_shared<RecordingBackend>();
    backend->closeAfterPolls = 5;
    director()->setBackend(backend);
    TestApplication app;
    app.endAfterUpdates = -1;
    EXPECT_EQ(app.run(), 0);
    // Five polls give four updates, so the poll that sets closing is not followed by another
    // update.
    EXPECT_EQ(app.updates, 4);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DirectorTest, ApplicationRunReturnsWhenLaunchFails)
{
    TestApplication app;
    app.launchSucceeds = false;
    EXPECT_EQ(app.run(), 0);
    // A failed launch still makes run return 0, and no frame updates a scene.
    EXPECT_EQ(app.updates, 0);
}

TEST_F(DirectorTest, SharedApplicationGoesWithTheApplication)
{
    {
        TestApplication app;
        EXPECT_EQ(CCApplication::sharedApplication(), &app);
    }
    // Destroying the application clears the shared pointer rather than leaving it pointing at
    // freed memory.
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
}

TEST_F(DirectorTest, TheHeadlessBackendStepsByTheAnimationInterval)
{
    DirectorBackend* headless = director()->getBackend();
    ASSERT_NE(headless, nullptr);
    director()->setAnimationInterval(1.0 / 30);
    // The default backend returns the animation interval unchanged as the frame delta.
    EXPECT_FLOAT_EQ(headless->nextFrameDelta(director()->getAnimationInterval()), 1.0f / 30);
    director()->setBackend(std::make_shared<RecordingBackend>());
    EXPECT_NE(director()->getBackend(), headless);
    // Passing null puts a fresh default backend in place instead of leaving the director without
    // one.
    director()->setBackend(nullptr); // back to a headless one
    ASSERT_NE(director()->getBackend(), nullptr);
    EXPECT_FALSE(director()->getBackend()->shouldClose());
}

// Uses no fixture, so it purges the director itself before and after.
TEST(DirectorLifetime, ExistingDirectorNeverMakesOne)
{
    CCDirector::purgeDirector();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_EQ(CCDirector::existingDirector(), director);
    CCDirector::purgeDirector();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}
