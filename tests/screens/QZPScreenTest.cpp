#include "screens/QZPScreen.h"
#include "screens/QZPObjectButton.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/ui/QZPScreenUi.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using engine::CCDirector;
using engine::CCScene;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        ScreenModelAccess::setFramesReader([this](const QZModel*) { return frames; });
    }

    void TearDown() override
    {
        ScreenModelAccess::setFramesReader(nullptr);
        CCDirector::purgeDirector();
        QZPScreenNavigator::purgeShared();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // A screen model with that key and one image.
    QZModelScreen* screenModel(const std::string& key, bool withChild = true)
    {
        QZModelScreen* screen = QZModelScreen::findOrCreate(key);
        if (withChild) screen->addScreenChild(QZModelController::sharedInstance()->createModel("QZModelObjectImage"));
        return screen;
    }

    // A running scene holding the screen, as the director shows it.
    QZPScreen* runScreen(const std::string& key)
    {
        auto* screen = new QZPScreen();
        screen->autorelease();
        screen->createObjectsFromModel(key);
        screen->init();
        screen->scheduleUpdate();
        CCScene* scene = CCScene::create();
        scene->addChild(screen, 0, 0);
        CCDirector::sharedDirector()->runWithScene(scene);
        CCDirector::sharedDirector()->mainLoop(0);
        return screen;
    }

    ScreenClock::Frames frames{40, 40, 0, false};
};

} // namespace

TEST_F(ScreenTest, ScreenWithoutChildrenShowsNothingAndFreesItsRoot)
{
    screenModel("Empty", false);
    auto* screen = new QZPScreen();
    EXPECT_FALSE(screen->createObjectsFromModel("Empty"));
    EXPECT_EQ(screen->rootNode()->getParent(), nullptr);
    screen->release(); // the sanitizer checks that the root node went with it
}

TEST_F(ScreenTest, ScreenBuildsItsImagesUnderTheRootNode)
{
    screenModel("Menu");
    auto* screen = new QZPScreen();
    ASSERT_TRUE(screen->createObjectsFromModel("Menu"));
    EXPECT_EQ(screen->rootNode()->getParent(), screen);
    EXPECT_EQ(screen->rootNode()->getZOrder(), QZPScreen::kRootZOrder);
    ASSERT_EQ(screen->objects().size(), 1u);
    EXPECT_EQ(screen->objects()[0].second->getParent(), screen->rootNode());
    screen->release();
}

TEST_F(ScreenTest, ClockOpensThenIdlesAtThirtyFramesPerSecond)
{
    frames = {40, 40, 0, false};
    screenModel("Menu");
    QZPScreen* screen = runScreen("Menu");
    EXPECT_EQ(screen->animationState(), ScreenClock::kOpening);
    for (int i = 0; i < 39; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(screen->animationState(), ScreenClock::kOpening);
    CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(screen->animationState(), ScreenClock::kIdle);
}

TEST_F(ScreenTest, WithoutCloseFramesTheActionRunsAtOnce)
{
    frames = {40, 40, 0, false};
    screenModel("Menu");
    QZPScreen* screen = runScreen("Menu");
    int runs = 0;
    screen->runAfterCloseAnimation([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screen->animationState(), ScreenClock::kOpening);
}

TEST_F(ScreenTest, CloseFramesDelayTheActionWhichMayRemoveItsScreen)
{
    frames = {0, 40, 15, false};
    screenModel("Menu");
    QZPScreen* screen = runScreen("Menu");
    int runs = 0;
    screen->runAfterCloseAnimation([&] { runs += 100; }); // replaced by the next one
    screen->runAfterCloseAnimation([&, screen] {
        ++runs;
        // The action takes its own screen off the scene, as a scene change does.
        screen->removeFromParentAndCleanup(true);
    });
    EXPECT_EQ(screen->animationState(), ScreenClock::kClosing);
    for (int i = 0; i < 14; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(runs, 0);
    for (int i = 0; i < 3; ++i) CCDirector::sharedDirector()->mainLoop(kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(ScreenTest, SplashLoadsFromItsTenthDraw)
{
    int steps = 0;
    QZPScreenUi::setLoadingStep([&] { ++steps; });
    CCScene* scene = QZPScreenUi::scene(true);
    ASSERT_NE(scene, nullptr);
    auto* ui = dynamic_cast<QZPScreenUi*>(scene->getChildByTag(0));
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->showsLoadingSplash());
    for (int i = 0; i < 12; ++i) ui->draw();
    EXPECT_EQ(steps, 3);
    QZPScreenUi::setLoadingStep(nullptr);
}

TEST_F(ScreenTest, BackWithNothingToPopEndsTheProgram)
{
    testing_support::LogCapture log;
    QZPScreenNavigator::setSceneHooks({});
    auto* ui = QZPScreenUi::create();
    ASSERT_NE(ui, nullptr);
    CCScene* scene = CCScene::create();
    scene->addChild(ui, 0, 0);
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->mainLoop(0);
    ui->keyBackClicked();
    CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_TRUE(log.contains("[QZPScreenUi] keyBackClicked"));
    EXPECT_TRUE(CCDirector::sharedDirector()->isEnded());
}

TEST_F(ScreenTest, RewindStartsButtonsOverExceptSwitchLockAndCharacterUnlockButtons)
{
    struct Case {
        const char* modelClass;
        bool rewinds;
    };
    const Case cases[] = {
        {"QZModelObjectButton", true},
        {"QZModelObjectButtonPowerup", true},
        {"QZModelObjectButtonPurchase", true},
        {"QZModelObjectButtonUrl", true},
        {"QZModelObjectButtonControl", true},
        {"QZModelObjectButtonFacebook", true},
        {"QZModelObjectButtonSoundControl", true},
        {"QZModelObjectButtonSwitch", false},
        {"QZModelObjectButtonCharacterUnlock", false},
        {"QZModelObjectLockButton", false},
    };
    // The plain runtime class stands in for the special ones while the test runs.
    struct PlainSpecialButtons {
        PlainSpecialButtons()
        {
            for (const char* name : kSpecial)
                registerButtonClass(name, {[](engine::CCNode* normal, engine::CCNode* selected,
                                              engine::CCNode* disabled) {
                                               return QZPObjectButton::create(normal, selected, disabled);
                                           },
                                           false});
        }
        ~PlainSpecialButtons()
        {
            for (const char* name : kSpecial) registerButtonClass(name, {});
        }
        const char* const kSpecial[7] = {"QZModelObjectButtonPowerup", "QZModelObjectButtonPurchase",
                                         "QZModelObjectButtonUrl", "QZModelObjectButtonFacebook",
                                         "QZModelObjectButtonSwitch", "QZModelObjectButtonCharacterUnlock",
                                         "QZModelObjectLockButton"};
    } plain;
    QZModelScreen* menu = screenModel("Menu", false);
    for (const Case& c : cases) menu->addScreenChild(QZModelController::sharedInstance()->createModel(c.modelClass));
    QZPScreen* screen = runScreen("Menu");
    screen->update(0.5f);
    screen->rewindAnimations();

    ASSERT_EQ(screen->objects().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto* button = dynamic_cast<QZPObjectButton*>(screen->objects()[i].second);
        ASSERT_NE(button, nullptr) << cases[i].modelClass;
        EXPECT_FLOAT_EQ(button->animationTime(), cases[i].rewinds ? 0.0f : 0.5f) << cases[i].modelClass;
    }
}
