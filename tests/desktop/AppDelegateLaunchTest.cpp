// The launch sets the design resolution of the project's orientation with
// the policy of its screen adjustment, runs the splash and marks slow
// launches; the loading sequence then reads the project a file a frame and
// opens the start node's "Load" output as a scene or as a UI screen.
#include "desktop/QZPAppDelegate.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/Clock.h"
#include "engine/scene/CCScene.h"
#include "engine/window/CCEGLView.h"
#include "services/QZPSettingsController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/framework/QZModelController.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenStateTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using engine::CCDirector;
using engine::CCEGLView;

namespace {

// The path the settings file is written to under the temporary resource root, and the name the
// model store loads it by.
const char* const kSettingsFile = "data/QZModelGeneralSettings.0.attributes.xml";

// Builds a plist with one QZModelGeneralSettings model: orientation 0 writes the landscape name
// and any other value the portrait one, and the screen adjustment is written as its number, e.g.
// (1, 5) gives portrait with "5".
std::string settingsFile(int orientation, int screenAdjustment)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>ROOT</key>\n<array>\n<dict>\n"
                       "<key>id</key><string>1</string>\n"
                       "<key>className</key><string>QZModelGeneralSettings</string>\n"
                       "<key>orientation</key><string>") +
           (orientation == 0 ? "QZPScreenOrientationLandscape" : "QZPScreenOrientationPortrait") +
           "</string>\n<key>screenAdjustment</key><string>" + std::to_string(screenAdjustment) +
           "</string>\n</dict>\n</array>\n</dict>\n</plist>\n";
}

// The splash and the menus: a screen layer that counts its music starts.
class ScreenStandIn : public QZPScreen {
public:
    // Holds the fixture's musicStarts by reference, so every scene the hooks build adds to the
    // same counter.
    explicit ScreenStandIn(bool field, int& musicStarts) : m_field(field), m_musicStarts(musicStarts) {}
    bool isGameField() const override { return m_field; }
    void playBackgroundMusic() override { ++m_musicStarts; }

private:
    bool m_field;
    int& m_musicStarts;
};

class AppDelegateLaunchTest : public testing_support::ScreenStateTest {
protected:
    void SetUp() override
    {
        ScreenStateTest::SetUp();
        // The resource root points at the temporary folder so the written settings file is found;
        // TearDown puts the old root back.
        oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(dir.path());
        // Manual time lets the uiScene hook advance the clock by sceneBuildSeconds, which the
        // launch then measures as its loading time.
        engine::Clock::useManualTime(100.0);
    }

    void TearDown() override
    {
        // The hooks capture this fixture, so they are cleared before it goes away.
        QZPScreenNavigator::setSceneHooks({});
        ScreenStateTest::TearDown();
        // Purging the shared view makes the next launch start from a new view with its own frame
        // size and policy.
        CCEGLView::purgeSharedOpenGLView();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(oldRoot);
        engine::Clock::useSystemTime();
    }

    // The project's general settings, read the way the entry point reads them.
    void writeSettings(int orientation, int screenAdjustment)
    {
        dir.write(kSettingsFile, settingsFile(orientation, screenAdjustment));
        // An ASSERT in a helper only leaves the helper; the calling test goes on after a failed
        // load.
        ASSERT_EQ(QZModelController::sharedInstance()->loadData(kSettingsFile, 0), 0);
    }

    // A navigator over a graph whose start node's "Load" leads to `target`
    // ("" for no link): a scene "Game" or a UI screen "Menu".
    void installGraph(const std::string& target)
    {
        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addStart();
        graph->addScene("Game");
        graph->addUi("Menu");
        // An empty target leaves "Load" with no screen, which the FirstScreen cases expect to
        // fail.
        graph->link("QZPScreenStart", "Load", target);
        QZPScreenNavigator::installShared(
            std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));

        QZPScreenNavigator::SceneHooks hooks;
        // Both splash and UI builds advance the clock by sceneBuildSeconds; during the launch only
        // the splash is built, so that is the time the LaunchTime cases measure.
        hooks.uiScene = [this](bool withSplash) {
            ++(withSplash ? splashesBuilt : uiScenesBuilt);
            engine::Clock::advance(sceneBuildSeconds);
            return sceneWith(false);
        };
        hooks.gameFieldScene = [this] {
            ++fieldScenesBuilt;
            return sceneWith(true);
        };
        QZPScreenNavigator::setSceneHooks(hooks);
    }

    engine::CCScene* sceneWith(bool field)
    {
        engine::CCScene* scene = engine::CCScene::create();
        // The layer is autoreleased and then retained by the scene as its child, so the scene owns
        // it.
        auto* layer = new ScreenStandIn(field, musicStarts);
        layer->autorelease();
        scene->addChild(layer, 0, 0);
        return scene;
    }

    // Frames of the splash until the loading sequence is over.
    void loadUntilDone()
    {
        // The 1000-frame cap ends a sequence that never leaves Loading, and the ASSERT after the
        // loop reports it.
        for (int frame = 0; frame < 1000 && application.loadingState() == LoadingSequence::State::Loading; ++frame)
            application.loadGameData();
        ASSERT_NE(application.loadingState(), LoadingSequence::State::Loading);
    }

    std::string oldRoot;
    QZPAppDelegate application;
    double sceneBuildSeconds = 0;
    int splashesBuilt = 0;
    int uiScenesBuilt = 0;
    int fieldScenesBuilt = 0;
    int musicStarts = 0;
};

struct DesignCase {
    int orientation;
    int screenAdjustment;
    float width;
    float height;
    engine::ResolutionPolicy policy;
};

class LaunchDesign : public AppDelegateLaunchTest, public ::testing::WithParamInterface<DesignCase> {};

} // namespace

TEST_P(LaunchDesign, OrientationGivesTheSizeAndAdjustmentThePolicy)
{
    const DesignCase& c = GetParam();
    writeSettings(c.orientation, c.screenAdjustment);
    installGraph("Game");
    // A frame of the design's own shape leaves the design size as asked under every policy.
    CCEGLView::sharedOpenGLView()->setFrameSize(c.width / 2, c.height / 2);

    testing_support::LogCapture log;
    EXPECT_TRUE(application.applicationDidFinishLaunching());

    const CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_EQ(view->getResolutionPolicy(), c.policy);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, c.width);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, c.height);
    EXPECT_EQ(CCDirector::sharedDirector()->getOpenGLView(), view);
    EXPECT_TRUE(log.contains("[QZPAppDelegate] device orientation: " + std::to_string(c.orientation)));
    EXPECT_TRUE(log.contains("[QZPAppDelegate] screen adjustment: " + std::to_string(c.screenAdjustment)));
}

// Orientation 0 gives 1136 by 640 and 1 gives 640 by 1136; adjustment 1 gives fixed height, 2
// fixed width, and both 0 and 5 give no border.
INSTANTIATE_TEST_SUITE_P(Projects, LaunchDesign,
    ::testing::Values(DesignCase{0, 0, 1136, 640, engine::kResolutionNoBorder},
        DesignCase{1, 1, 640, 1136, engine::kResolutionFixedHeight},
        DesignCase{0, 2, 1136, 640, engine::kResolutionFixedWidth},
        DesignCase{1, 5, 640, 1136, engine::kResolutionNoBorder}));

TEST_F(AppDelegateLaunchTest, LaunchRunsTheSplashWithANewProgressStore)
{
    writeSettings(0, 0);
    installGraph("Game");
    QZPSettingsController::shared()->load(); // the entry point's store, for the window mode

    testing_support::LogCapture log;
    EXPECT_TRUE(application.applicationDidFinishLaunching());

    EXPECT_EQ(splashesBuilt, 1);
    // The splash is both the director's next scene and the scene the navigator holds.
    EXPECT_EQ(CCDirector::sharedDirector()->getNextScene(), QZPScreenNavigator::shared()->heldScene());
    EXPECT_TRUE(CCDirector::sharedDirector()->isAnimating());
    // The entry point's store was dropped; the one in use now loads when loading ends.
    EXPECT_FALSE(QZPSettingsController::shared()->isLoaded());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front(), "[QZPAppDelegate] game loading: start");
    EXPECT_TRUE(log.contains("[QZPAppDelegate] loading time: "));
}

struct LaunchTimeCase {
    double seconds;
    bool slow;
};

class LaunchTime : public AppDelegateLaunchTest, public ::testing::WithParamInterface<LaunchTimeCase> {};

TEST_P(LaunchTime, BuildingTheSplashSlowerThanTheMarkMarksTheDeviceSlow)
{
    writeSettings(1, 0);
    installGraph("Game");
    sceneBuildSeconds = GetParam().seconds;
    testing_support::LogCapture log;
    application.applicationDidFinishLaunching();
    EXPECT_EQ(QZPSettingsController::shared()->isSlowDevice(), GetParam().slow);
    char expected[64];
    // %f prints six decimals, so a 0.5 second build must appear as "0.500000" in the log line.
    std::snprintf(expected, sizeof expected, "[QZPAppDelegate] loading time: %f", GetParam().seconds);
    EXPECT_TRUE(log.contains(expected)) << expected;
}

INSTANTIATE_TEST_SUITE_P(Durations, LaunchTime,
    ::testing::Values(LaunchTimeCase{0.5, true}, LaunchTimeCase{0.3, false}, LaunchTimeCase{0.0, false}));

struct FirstScreenCase {
    const char* target; // where the start node's "Load" leads
    LoadingSequence::State state;
    int fieldScenes;
    int uiScenes;
};

class FirstScreen : public AppDelegateLaunchTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreen, TheStartNodesLoadOutputOpensAsSceneOrUiScreen)
{
    const FirstScreenCase& c = GetParam();
    writeSettings(0, 1);
    installGraph(c.target);
    // The splash is taken before loading so the checks below can tell whether it was replaced.
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    engine::CCScene* splash = CCDirector::sharedDirector()->getNextScene();

    testing_support::LogCapture log;
    // The log capture starts after the launch, so the "End loading XML" count covers the loading
    // frames only.
    loadUntilDone();
    EXPECT_EQ(application.loadingState(), c.state);
    EXPECT_EQ(fieldScenesBuilt, c.fieldScenes);
    EXPECT_EQ(uiScenesBuilt, c.uiScenes);
    EXPECT_EQ(musicStarts, 1) << "the splash starts its music before the first screen opens";
    EXPECT_TRUE(QZPSettingsController::shared()->isLoaded());
    EXPECT_EQ(log.count("End loading XML"), 1);

    engine::CCScene* shown = CCDirector::sharedDirector()->getNextScene();
    // Opened replaces the splash with the first screen; Failed keeps the splash and logs the error
    // once.
    if (c.state == LoadingSequence::State::Opened) {
        EXPECT_NE(shown, splash);
        EXPECT_EQ(shown, QZPScreenNavigator::shared()->heldScene());
        EXPECT_FALSE(log.contains("ERROR! Failed to find ScreenScene attached to Start scene"));
    } else {
        EXPECT_EQ(shown, splash);
        EXPECT_EQ(log.count("ERROR! Failed to find ScreenScene attached to Start scene"), 1);
    }
}

// "Game" builds one field scene, "Menu" one UI scene besides the splash, and no link fails without
// building either.
INSTANTIATE_TEST_SUITE_P(Targets, FirstScreen,
    ::testing::Values(FirstScreenCase{"Game", LoadingSequence::State::Opened, 1, 0},
        FirstScreenCase{"Menu", LoadingSequence::State::Opened, 0, 1},
        FirstScreenCase{"", LoadingSequence::State::Failed, 0, 0}));
