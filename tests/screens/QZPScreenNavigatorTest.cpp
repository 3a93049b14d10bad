/*
 * Checks how QZPScreenNavigator turns moves through a small screen graph into the scenes it holds.
 * The fixture builds a fake graph of a start screen, three UI screens and one game scene joined by
 * four labelled links, and gives it a FakeScores that the fixture still points at. It then
 * installs static scene hooks that record each UI build's splash flag, count game-field builds,
 * hang an overlay node on every fake field and count rebuild notices. Tests move with pushUi,
 * popUi, changeScene, setScene and jumpTo, then compare the held scene, retain counts, UI layer,
 * score calls and log with what each move should leave behind. Because the hooks are static and
 * capture the fixture, TearDown clears them.
 */
#include "screens/QZPScreenNavigator.h"

#include "engine/base/CCPoolManager.h"
#include "engine/scene/CCScene.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/FakeGameField.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using engine::CCNode;
using engine::CCScene;
using testing_support::FakeGameField;

namespace {

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeNavigator();
        installHooks();
    }

    void makeNavigator()
    {
        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addStart();
        graph->addUi("Menu");
        graph->addUi("Hud");
        graph->addUi("Options");
        graph->addScene("Game");
        // Links read (from, label, to): the start screen's Load goes to Menu, Menu's Play goes to
        // the Game scene, Game's UI names Hud as the layer shown over it, and Menu's Options goes
        // to Options; the moves below use these labels.
        graph->link("QZPScreenStart", "Load", "Menu");
        graph->link("Menu", "Play", "Game");
        graph->link("Game", "UI", "Hud");
        graph->link("Menu", "Options", "Options");
        auto fakeScores = std::make_unique<FakeScores>();
        // The raw pointer is taken before ownership moves into the navigator, so it is valid
        // exactly as long as that navigator is; a second makeNavigator replaces both together.
        scores = fakeScores.get();
        navigator = std::make_unique<QZPScreenNavigator>(std::move(graph), std::move(fakeScores));

        installHooks();
    }

    void installHooks()
    {
        QZPScreenNavigator::SceneHooks hooks;
        // Records the splash flag of every UI scene built, so tests can see the start screen built
        // as a splash (true) and every later UI scene built as not one (false).
        hooks.uiScene = [this](bool splash) {
            splashes.push_back(splash);
            return makeScene();
        };
        hooks.gameFieldScene = [this] {
            ++fields;
            // Each fake field gets an overlay child at z 10000 and tag 77 and keeps it as
            // overlayNode; the tests expect the navigator to report that overlay as the UI layer
            // of a game-field scene.
            return FakeGameField::scene([this](FakeGameField* field) {
                CCNode* overlay = CCNode::create();
                overlays.push_back(overlay);
                field->addChild(overlay, 10000, 77);
                field->overlayNode = overlay;
            });
        };
        // Counts rebuild notices: one for the splash, then one for each move that built a new
        // scene, so pushUi followed by changeScene brings it to 3.
        hooks.sceneRebuilt = [this] { ++rebuilt; };
        QZPScreenNavigator::setSceneHooks(hooks);
    }

    void TearDown() override
    {
        // The navigator goes first so it drops its held scene before the pool is finalized, and
        // the static hooks are cleared because they capture this fixture.
        navigator.reset();
        QZPScreenNavigator::setSceneHooks({});
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // The tag-0 child is what the navigator reports as the UI layer of a UI-only scene, and where
    // it looks for the field in a game-field scene.
    static CCScene* makeScene()
    {
        CCScene* scene = CCScene::create();
        scene->addChild(CCNode::create(), 0, 0);
        return scene;
    }

    std::unique_ptr<QZPScreenNavigator> navigator;
    FakeScores* scores = nullptr;
    std::vector<bool> splashes;
    std::vector<CCNode*> overlays;
    int fields = 0;
    int rebuilt = 0;
};

} // namespace

TEST_F(NavigatorTest, StartSceneIsTheSplashAndIsBuiltOnce)
{
    // The first call builds the splash; the second must return the same scene without building
    // again, so splashes holds a single true and rebuilt stays at 1.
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
    // Draining the pool drops the autorelease reference; a count of 1 afterwards means the
    // navigator keeps exactly one reference of its own.
    engine::CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_EQ(scene->retainCount(), 1u); // the navigator's own reference
    EXPECT_EQ(navigator->currentScene(), scene);
}

TEST_F(NavigatorTest, MovesThatNeedANewSceneLetGoOfTheOldOne)
{
    CCScene* splash = navigator->currentScene();
    engine::CCPoolManager::sharedPoolManager()->finalize();
    // With this extra reference the splash survives the move, and its count falling back to 1
    // shows the navigator released its own reference when it built the menu.
    splash->retain(); // stands for the director
    ASSERT_TRUE(navigator->pushUi("Load", false));
    CCScene* menu = navigator->heldScene(); // built by the move
    EXPECT_NE(menu, nullptr);
    EXPECT_NE(menu, splash);
    EXPECT_EQ(splash->retainCount(), 1u);
    splash->release();
    EXPECT_EQ(navigator->currentScene(), menu);
    EXPECT_EQ(splashes, (std::vector<bool>{true, false}));

    // Moving to the game scene builds one fake field: its tag-0 child is the field, its overlay is
    // the UI layer, and the Game-to-Hud link makes Hud the current UI key. Rebuilt reaches 3 by
    // counting splash, menu and field.
    ASSERT_TRUE(navigator->changeScene("Play", true, false));
    CCScene* field = navigator->currentScene();
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(navigator->gameField(), field->getChildByTag(0));
    EXPECT_EQ(navigator->currentGameField(), dynamic_cast<FakeGameField*>(field->getChildByTag(0)));
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(navigator->currentUiLayer(), overlays[0]);
    EXPECT_EQ(navigator->currentUiKey(), "Hud");
    EXPECT_EQ(rebuilt, 3);
}

TEST_F(NavigatorTest, WithoutHooksThereIsNoScene)
{
    // With no hooks nothing can be built, so even the first request yields no scene and no UI
    // layer.
    QZPScreenNavigator::setSceneHooks({});
    EXPECT_EQ(navigator->currentScene(), nullptr);
    EXPECT_EQ(navigator->currentUiLayer(), nullptr);
}

TEST_F(NavigatorTest, OnlyAGameFieldSceneHasAField)
{
    navigator->currentScene();
    EXPECT_EQ(navigator->currentGameField(), nullptr) << "the splash is a UI-only scene";
    ASSERT_TRUE(navigator->pushUi("Load", false));
    EXPECT_EQ(navigator->currentGameField(), nullptr);

    // A game-field scene whose child is no game field: still no field.
    QZPScreenNavigator::SceneHooks plain;
    // Only the game-field hook is set, and it returns a plain scene. The move still succeeds and
    // the key becomes Game, but the tag-0 child is no FakeGameField, so both field getters give
    // null and the UI layer falls back to that child.
    plain.gameFieldScene = [] { return makeScene(); };
    QZPScreenNavigator::setSceneHooks(plain);
    ASSERT_TRUE(navigator->changeScene("Play", true, false));
    EXPECT_EQ(navigator->sceneKey(), "Game");
    EXPECT_EQ(navigator->currentGameField(), nullptr);
    EXPECT_EQ(navigator->gameField(), nullptr);
    EXPECT_EQ(navigator->currentUiLayer(), navigator->heldScene()->getChildByTag(0));

    // With the real hooks back, setScene on the same key builds a fresh fake field, and the UI
    // layer is the overlay just created, which is the last one recorded.
    installHooks();
    navigator->setScene("Game");
    auto* field = dynamic_cast<FakeGameField*>(navigator->heldScene()->getChildByTag(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(navigator->currentGameField(), field);
    EXPECT_EQ(navigator->gameField(), field);
    EXPECT_EQ(navigator->currentUiLayer(), overlays.back());
}

namespace {

// One row per kind of move, paired with which builder still works, so that each move needs a scene
// the hooks refuse to make.
struct UnbuildableMove {
    const char* name;
    bool fieldBuilder; // the game-field builder stays installed
    bool uiBuilder;
    std::function<bool(QZPScreenNavigator&)> move;
    std::vector<std::string> scoreCalls; // score records changed, then put back
    const char* logLine;
};

} // namespace

TEST_F(NavigatorTest, AMoveWhoseSceneCannotBeBuiltChangesNothingAndSaysWhy)
{
    // The three moves toward the game-field scene fail for want of a field builder, and the last
    // two fail for want of a UI builder; setScene and pushUi expect no score calls at all.
    const UnbuildableMove moves[] = {
        {"changeScene", false, true, [](QZPScreenNavigator& n) { return n.changeScene("Play", true, false); },
         {"restore", "undo"}, "changeScene(\"Play\") not made: no game-field scene could be built for \"Game\""},
        {"setScene", false, true, [](QZPScreenNavigator& n) { return n.setScene("Game"); }, {},
         "setScene(\"Game\") not made"},
        {"jumpTo scene", false, true,
         [](QZPScreenNavigator& n) { return n.jumpTo("Game", "", true) != QZPScreenNavigator::JumpResult::NothingChanged; },
         {"keep", "undo"}, "jumpTo(\"Game\") not made"},
        {"jumpTo UI", true, false,
         [](QZPScreenNavigator& n) { return n.jumpTo("", "Hud", true) != QZPScreenNavigator::JumpResult::NothingChanged; },
         {"keep", "undo"}, "jumpTo(\"Hud\") not made: no UI scene could be built for \"Hud\""},
        {"pushUi", true, false, [](QZPScreenNavigator& n) { return n.pushUi("Options", false); }, {},
         "pushUi(\"Options\") not made: no UI scene could be built for \"Options\""},
    };
    for (const UnbuildableMove& m : moves) {
        // Each row starts from a fresh navigator moved from the splash to Menu with working hooks,
        // so rows cannot affect one another.
        makeNavigator();
        installHooks();
        navigator->currentScene();
        ASSERT_TRUE(navigator->pushUi("Load", false));
        CCScene* menu = navigator->heldScene();
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> stack = navigator->flow().uiStack();
        // A snapshot of the menu state, which a refused move must leave exactly as it was.
        const int builtBefore = rebuilt;

        QZPScreenNavigator::SceneHooks hooks;
        // The lambdas capture the row by reference; they are replaced on the next pass and cleared
        // in TearDown, so they never outlive it in use.
        hooks.uiScene = [&](bool) { return m.uiBuilder ? makeScene() : nullptr; };
        hooks.gameFieldScene = [&] { return m.fieldBuilder ? FakeGameField::scene() : nullptr; };
        hooks.sceneRebuilt = [this] { ++rebuilt; };
        QZPScreenNavigator::setSceneHooks(hooks);
        testing_support::LogCapture log;
        // Switches pressed on the menu, by their models' identities (never read).
        const int on = 0;
        const int off = 0;
        gSwitchStates = {{reinterpret_cast<const QZModel*>(&on), true},
                         {reinterpret_cast<const QZModel*>(&off), false}};
        // A copy of the global switch table, compared after the move because a refused move must
        // not reset it.
        const QZPSwitchStateTable switches = gSwitchStates;

        EXPECT_FALSE(m.move(*navigator)) << m.name;
        // The menu is UI-only, so no scene key was set, and a refused move must not leave its
        // target's key behind.
        EXPECT_EQ(navigator->sceneKey(), "") << m.name;
        EXPECT_EQ(navigator->currentUiKey(), "Menu") << m.name;
        EXPECT_EQ(navigator->flow().uiStack(), stack) << m.name;
        EXPECT_EQ(navigator->heldScene(), menu) << m.name << ": the menu stays shown";
        EXPECT_EQ(navigator->currentScene(), menu) << m.name;
        EXPECT_EQ(rebuilt, builtBefore) << m.name;
        EXPECT_EQ(scores->calls, m.scoreCalls) << m.name;
        EXPECT_TRUE(log.contains(m.logLine)) << m.name;
        EXPECT_EQ(gSwitchStates, switches) << m.name << ": the menu's switches stay as they were";
    }
    // gSwitchStates is global, so it is emptied for the tests that follow.
    gSwitchStates.clear();
}

TEST_F(NavigatorTest, BackToAScreenThatCannotBeBuiltStaysOnTheShownOne)
{
    navigator->currentScene();
    ASSERT_TRUE(navigator->pushUi("Load", false));
    // Load leads from the start screen, which the menu replaces rather than stacks on, so back has
    // nowhere to go until Options is pushed.
    EXPECT_FALSE(navigator->hasUiToPop()) << "the menu replaced the start screen";
    ASSERT_TRUE(navigator->pushUi("Options", false));
    CCScene* options = navigator->heldScene();
    EXPECT_TRUE(navigator->hasUiToPop());

    // With no hooks the menu cannot be rebuilt, so popUi fails and leaves Options shown, on top of
    // the stack and still poppable.
    QZPScreenNavigator::setSceneHooks({});
    EXPECT_FALSE(navigator->popUi());
    EXPECT_EQ(navigator->currentUiKey(), "Options");
    EXPECT_EQ(navigator->heldScene(), options);
    EXPECT_TRUE(navigator->hasUiToPop()) << "back still has somewhere to go";
}

TEST_F(NavigatorTest, LevelSectionsComeFromTheGraphInStoreOrder)
{
    auto graph = std::make_unique<FakeScreenGraph>();
    graph->addSection(4, 1);
    graph->addSection(2, 1);
    QZPScreenNavigator withSections(std::move(graph), std::make_unique<FakeScores>());
    // Sections come back in the order they were added, ids 4 then 2, not sorted by id.
    const auto sections = withSections.levelSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, 4);
    EXPECT_EQ(sections[1].id, 2);
}
