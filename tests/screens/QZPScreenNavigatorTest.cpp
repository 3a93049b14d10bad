#include "screens/QZPScreenNavigator.h"

#include "engine/base/CCPoolManager.h"
#include "engine/scene/CCScene.h"
#include "tests/screens/FakeScreenGraph.h"

#include <gtest/gtest.h>

using engine::CCNode;
using engine::CCScene;

namespace {

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addStart();
        graph->addUi("Menu");
        graph->addUi("Hud");
        graph->addScene("Game");
        graph->link("QZPScreenStart", "Load", "Menu");
        graph->link("Menu", "Play", "Game");
        graph->link("Game", "UI", "Hud");
        navigator = std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>());

        QZPScreenNavigator::SceneHooks hooks;
        hooks.uiScene = [this](bool splash) {
            splashes.push_back(splash);
            return makeScene();
        };
        hooks.gameFieldScene = [this] {
            ++fields;
            CCScene* scene = makeScene();
            CCNode* overlay = CCNode::create();
            overlays.push_back(overlay);
            scene->getChildByTag(0)->addChild(overlay, 10000, 77);
            return scene;
        };
        hooks.sceneRebuilt = [this] { ++rebuilt; };
        hooks.overlayOf = [](CCNode* field) { return field->getChildByTag(77); };
        QZPScreenNavigator::setSceneHooks(hooks);
    }

    void TearDown() override
    {
        navigator.reset();
        QZPScreenNavigator::setSceneHooks({});
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    static CCScene* makeScene()
    {
        CCScene* scene = CCScene::create();
        scene->addChild(CCNode::create(), 0, 0);
        return scene;
    }

    std::unique_ptr<QZPScreenNavigator> navigator;
    std::vector<bool> splashes;
    std::vector<CCNode*> overlays;
    int fields = 0;
    int rebuilt = 0;
};

} // namespace

TEST_F(NavigatorTest, StartSceneIsTheSplashAndIsBuiltOnce)
{
    CCScene* scene = navigator->currentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(navigator->currentScene(), scene);
    EXPECT_EQ(splashes, (std::vector<bool>{true}));
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(navigator->currentUiLayer(), scene->getChildByTag(0));
    EXPECT_EQ(navigator->gameField(), nullptr);
}

TEST_F(NavigatorTest, HeldSceneOutlivesTheAutoreleasePool)
{
    CCScene* scene = navigator->currentScene();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(scene->retainCount(), 1u); // the navigator's own reference
    EXPECT_EQ(navigator->currentScene(), scene);
}

TEST_F(NavigatorTest, MovesThatNeedANewSceneLetGoOfTheOldOne)
{
    CCScene* splash = navigator->currentScene();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    splash->retain(); // stands for the director
    ASSERT_TRUE(navigator->pushUi("Load", false));
    EXPECT_EQ(navigator->heldScene(), nullptr);
    EXPECT_EQ(splash->retainCount(), 1u);
    splash->release();

    CCScene* menu = navigator->currentScene();
    EXPECT_EQ(splashes, (std::vector<bool>{true, false}));
    EXPECT_NE(menu, nullptr);

    ASSERT_TRUE(navigator->changeScene("Play", true, false));
    CCScene* field = navigator->currentScene();
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(navigator->gameField(), field->getChildByTag(0));
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(navigator->currentUiLayer(), overlays[0]);
    EXPECT_EQ(navigator->currentUiKey(), "Hud");
    EXPECT_EQ(rebuilt, 3);
}

TEST_F(NavigatorTest, WithoutHooksThereIsNoScene)
{
    QZPScreenNavigator::setSceneHooks({});
    EXPECT_EQ(navigator->currentScene(), nullptr);
    EXPECT_EQ(navigator->currentUiLayer(), nullptr);
}

TEST_F(NavigatorTest, GameOverIsAskedOfTheCurrentGameFieldOnly)
{
    std::vector<CCNode*> asked;
    QZPScreenNavigator::SceneHooks hooks;
    hooks.uiScene = [](bool) { return makeScene(); };
    hooks.gameFieldScene = [] { return makeScene(); };
    hooks.isGameOver = [&asked](CCNode* field) {
        asked.push_back(field);
        return true;
    };
    QZPScreenNavigator::setSceneHooks(hooks);
    navigator->currentScene();
    EXPECT_FALSE(navigator->isGameOver()); // a UI-only scene has no game to end
    ASSERT_TRUE(navigator->pushUi("Load", false));
    ASSERT_TRUE(navigator->changeScene("Play", true, false));
    navigator->currentScene();
    EXPECT_TRUE(navigator->isGameOver());
    EXPECT_EQ(asked, (std::vector<CCNode*>{navigator->gameField()}));
}

TEST_F(NavigatorTest, LevelSectionsComeFromTheGraphInStoreOrder)
{
    auto graph = std::make_unique<FakeScreenGraph>();
    graph->addSection(4, 1);
    graph->addSection(2, 1);
    QZPScreenNavigator withSections(std::move(graph), std::make_unique<FakeScores>());
    const auto sections = withSections.levelSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, 4);
    EXPECT_EQ(sections[1].id, 2);
}
