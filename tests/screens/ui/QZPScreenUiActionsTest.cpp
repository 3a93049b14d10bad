/*
 * Tests the actions behind QZPScreenUi's buttons and what they do to progress, navigation, input
 * and the game field. The fixture builds on ScreenStateTest. buttonModel puts a button model with
 * a given action on a screen model, and runUi creates the UI and runs it in a fresh director
 * scene. installFieldBuilder makes the navigator build FakeGameField scenes and remembers the last
 * one in `field`, counting builds in `fieldsBuilt`. Tests that install their own navigator end
 * each loop pass by clearing the hooks, purging the navigator and finalizing the pool, so no field
 * or scene leaks into the next case.
 */
#include "screens/ui/QZPScreenUi.h"

#include "screens/QZPObjectButton.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/scene/CCScene.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "services/QZPAlertDialog.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "tests/screens/FakeScreenGraph.h"
#include "tests/support/FakeGameField.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenStateTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using engine::CCDirector;
using engine::CCNode;
using engine::CCScene;
using testing_support::FakeGameField;
using Calls = std::vector<std::pair<std::string, engine::CCObject*>>;

namespace {

class ScreenUiActionsTest : public testing_support::ScreenStateTest {
protected:
    void TearDown() override
    {
        // The field hook captures `this`, so it is cleared before the base TearDown runs.
        QZPScreenNavigator::setSceneHooks({});
        ScreenStateTest::TearDown();
    }

    // A button model with that action, placed on the screen model with that key.
    QZModelObjectButton* buttonModel(const std::string& screenKey, const std::string& action,
                                     const std::string& className = "QZModelObjectButton")
    {
        auto* model =
            dynamic_cast<QZModelObjectButton*>(QZModelController::sharedInstance()->createModel(className));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_NE(model, nullptr);
        model->actionAttribute()->setValue(action);
        // The model is added to the screen model found or created under that key, so the UI built
        // for that screen gets a button for it.
        QZModelScreen::findOrCreate(screenKey)->addScreenChild(model);
        return model;
    }

    // A UI screen for the navigator's cursor entry, running in the director.
    QZPScreenUi* runUi()
    {
        QZPScreenUi* ui = QZPScreenUi::create();
        EXPECT_NE(ui, nullptr);
        CCScene* scene = CCScene::create();
        scene->addChild(ui, 0, 0);
        CCDirector::sharedDirector()->runWithScene(scene);
        // One pass of the director loop with a zero delta, so the scene holding the UI is running
        // before the test acts.
        CCDirector::sharedDirector()->mainLoop(0);
        return ui;
    }

    // The navigator builds fake game fields; `field` is the last one built.
    void installFieldBuilder(std::function<void(FakeGameField*)> made = {})
    {
        QZPScreenNavigator::SceneHooks hooks;
        // Each build bumps the counter. The scene's callback stores the new field in `field` and
        // then lets the caller adjust it, for example to mark the game over.
        hooks.gameFieldScene = [this, made] {
            ++fieldsBuilt;
            return FakeGameField::scene([&](FakeGameField* built) {
                field = built;
                if (made) made(built);
            });
        };
        QZPScreenNavigator::setSceneHooks(hooks);
    }

    // A node standing for a pressed button of that model.
    static CCNode* senderFor(QZModelObjectButton* model)
    {
        CCNode* sender = CCNode::create();
        // The UI's actions find the button's model through the sender's user object; a node
        // without one counts as having no model.
        sender->setUserObject(model);
        return sender;
    }

    FakeGameField* field = nullptr;
    int fieldsBuilt = 0;
};

} // namespace

TEST_F(ScreenUiActionsTest, ButtonsEnabledReachesEveryButtonOfTheScreensMenus)
{
    buttonModel(gStartScreenKey, "kNoAction");
    buttonModel(gStartScreenKey, "kShareButton");
    QZPScreenUi* ui = runUi();
    ASSERT_EQ(ui->buttons().size(), 2u);
    EXPECT_TRUE(ui->buttonsEnabled()); // the buttons start enabled
    // The sequence goes false, true, false, so each setting is checked both through
    // buttonsEnabled() and on every button.
    for (const bool enabled : {false, true, false}) {
        ui->setButtonsEnabled(enabled);
        EXPECT_EQ(ui->buttonsEnabled(), enabled);
        for (QZPObjectButton* button : ui->buttons()) EXPECT_EQ(button->isEnabled(), enabled);
    }
}

TEST_F(ScreenUiActionsTest, ResetButtonPutsProgressBackAndWritesItAtOnce)
{
    QZModelObjectButton* reset = buttonModel(gStartScreenKey, "kResetButton");
    QZPSettingsController* progress = QZPSettingsController::shared();
    progress->load();
    // The empty key is the global score record; the state seeded here is what the reset must
    // clear.
    scoreRecordFor("").coins.total = 50;
    scoreRecordFor("World").points.best = 7;
    checkpointRecordFor("World");
    gLockStates["Door"] = false;
    int lockCallbacks = 0;
    addLockListener(this, [&] { ++lockCallbacks; });
    progress->setSelectedCharacter(3);
    // Saving first and checking the user default proves "Door" is on file before the reset.
    progress->save();
    ASSERT_NE(engine::CCUserDefault::sharedUserDefault()->getStringForKey("QZP_LockStates").find("Door"),
              std::string::npos);

    QZPScreenUi* ui = runUi();
    QZPObjectButton* button = ui->buttonForAction("kResetButton");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->model(), reset);
    // The lock listener must fire exactly once, and the selected character must fall back to 0.
    button->activate(); // the platform answers yes at once

    EXPECT_TRUE(gScoreRecords.empty());
    EXPECT_TRUE(gCheckpoints.empty());
    EXPECT_TRUE(gLockStates.empty());
    EXPECT_EQ(lockCallbacks, 1);
    EXPECT_EQ(progress->selectedCharacter(), 0);
    // Purging the user default forces a reread from its file, so the missing "Door" shows the
    // reset was written, not just changed in memory.
    engine::CCUserDefault::purgeSharedUserDefault(); // read back from the file
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getStringForKey("QZP_LockStates").find("Door"),
              std::string::npos);
    removeLockListeners(this);
}

TEST_F(ScreenUiActionsTest, ResetAsksWithTheSettingsTextAndNoKeepsEverything)
{
    // The player's answer, as the desktop's message box gives it.
    struct Dialog : QZPAlertDialog {
        // Records each question and answers no.
        bool show(Kind kind, const std::string& message) override
        {
            asked.emplace_back(kind, message);
            return false;
        }
        std::vector<std::pair<Kind, std::string>> asked;
    } dialog;
    QZPAlertDialog::install(&dialog);
    buttonModel(gStartScreenKey, "kResetButton");
    QZPScreenUi* ui = runUi();
    gLockStates["Door"] = false;
    scoreRecordFor("").coins.total = 50;
    QZPSettingsController::shared()->setSelectedCharacter(3);
    ui->buttonForAction("kResetButton")->activate();
    // The stack-local dialog is uninstalled before any assertion can return early, so no global
    // pointer to it outlives the test.
    QZPAlertDialog::install(nullptr);

    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0].first, QZPAlertDialog::Kind::Question);
    // The question must carry the general settings' reset text, or an empty string when there are
    // no general settings.
    EXPECT_EQ(dialog.asked[0].second, settings ? settings->resetText() : std::string());
    // With the answer no, the lock state, coins and selected character all stay as seeded.
    EXPECT_EQ(gLockStates.size(), 1u);
    EXPECT_EQ(scoreRecordFor("").coins.total, 50);
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), 3);
}

TEST_F(ScreenUiActionsTest, BackToANewSceneReplacesTheRunningScene)
{
    installFieldBuilder();
    QZModelObjectButton* backTo = buttonModel(gStartScreenKey, "kBackToButton");
    backTo->attributeNamed<QZPAttributeEnum>("Back To")->setValue("World");
    QZPScreenUi* ui = runUi();
    // A nonzero destination section, which the Back To action must reset to 0.
    QZPScreenNavigator::shared()->setDestinationSectionId(4);

    QZPObjectButton* button = ui->buttonForAction("kBackToButton");
    ASSERT_NE(button, nullptr);
    button->activate();

    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    EXPECT_EQ(navigator->sceneKey(), "World");
    EXPECT_EQ(navigator->destinationSectionId(), 0);
    // Exactly one field scene is built for "World".
    EXPECT_EQ(fieldsBuilt, 1);
    // The replacement takes effect on the next loop pass, after which the held scene is the one
    // running.
    CCDirector::sharedDirector()->mainLoop(0);
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene(), navigator->heldScene());
}

TEST_F(ScreenUiActionsTest, BackToThatChangesOnlyTheUiRefreshesTheOverlayAndRestartsAfterGameOver)
{
    // Both passes must return to the HUD without building a new scene; only the game-over pass
    // also asks the field to restart.
    for (const bool over : {false, true}) {
        installFieldBuilder([over](FakeGameField* built) { built->gameOver = over; });
        // The world's own UI is the HUD; the game-over screen sits on top of it.
        auto graph = std::make_unique<FakeScreenGraph>();
        graph->addScene("World");
        graph->addUi("Hud");
        graph->addUi("Over");
        graph->link("World", "UI", "Hud");
        graph->link("Hud", "Lost", "Over");
        QZPScreenNavigator::installShared(
            std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        navigator->setScene("World");
        ASSERT_NE(navigator->currentScene(), nullptr);
        ASSERT_NE(navigator->gameField(), nullptr);
        // Following "Lost" from the HUD pushes the "Over" UI on top of the world.
        ASSERT_TRUE(navigator->pushUi("Lost", false));
        ASSERT_EQ(navigator->currentUiKey(), "Over");

        QZModelObjectButton* backTo = buttonModel("Over", "kBackToButton");
        backTo->attributeNamed<QZPAttributeEnum>("Back To")->setValue("World");
        QZPScreenUi* ui = QZPScreenUi::create(); // made before the move, like the field's overlay
        ASSERT_NE(ui, nullptr);
        // The sender carries the Over screen's button model whose "Back To" names the world
        // already shown.
        ui->backToAction(senderFor(backTo));

        EXPECT_EQ(navigator->currentUiKey(), "Hud") << over;
        const std::vector<std::string> expected =
            over ? std::vector<std::string>{"refreshOverlay", "requestRestart"} : std::vector<std::string>{"refreshOverlay"};
        // refreshOverlay always comes first, and requestRestart follows it only when the field is
        // over.
        EXPECT_EQ(field->names(), expected) << over;
        EXPECT_EQ(navigator->heldScene(), navigator->currentScene()) << "the field stays";
        QZPScreenNavigator::setSceneHooks({});
        QZPScreenNavigator::purgeShared();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
}

TEST_F(ScreenUiActionsTest, BackToWithoutAModelOrADestinationDoesNothing)
{
    installFieldBuilder();
    QZPScreenUi* ui = runUi();
    // Seeded so the test can see that neither call reaches the navigator.
    QZPScreenNavigator::shared()->setDestinationSectionId(4);
    ui->backToAction(nullptr);
    ui->backToAction(CCNode::create()); // no model
    EXPECT_EQ(QZPScreenNavigator::shared()->destinationSectionId(), 4);

    // A button model with an action but no target, so no field is built and no scene key is set.
    QZModelObjectButton* nowhere = buttonModel("Other", "kBackToButton"); // "Back To" left empty
    ui->backToAction(senderFor(nowhere));
    EXPECT_EQ(fieldsBuilt, 0);
    EXPECT_EQ(QZPScreenNavigator::shared()->sceneKey(), "");
}

namespace {

// The world's HUD leads to a pause screen and to a second world.
void installWorldNavigator()
{
    // Installing a new shared navigator replaces whatever one an earlier case left.
    auto graph = std::make_unique<FakeScreenGraph>();
    graph->addScene("World");
    graph->addScene("World2");
    graph->addUi("Hud");
    graph->addUi("PauseUi");
    graph->link("World", "UI", "Hud");
    graph->link("Hud", "Pause", "PauseUi");
    graph->link("Hud", "Next", "World2");
    QZPScreenNavigator::installShared(
        std::make_unique<QZPScreenNavigator>(std::move(graph), std::make_unique<FakeScores>()));
    QZPScreenNavigator::shared()->setScene("World");
}

} // namespace

TEST_F(ScreenUiActionsTest, GoToAnOverlayPausesResumesOrLeavesTheField)
{
    struct Case {
        FieldPause pause;
        std::vector<std::string> calls;
    };
    // Pause and Resume send the matching setPaused call before refreshOverlay; Keep sends only the
    // refresh.
    const Case cases[] = {{FieldPause::Pause, {"setPaused 1", "refreshOverlay"}},
                          {FieldPause::Resume, {"setPaused 0", "refreshOverlay"}},
                          {FieldPause::Keep, {"refreshOverlay"}}};
    for (const Case& c : cases) {
        installFieldBuilder();
        installWorldNavigator();
        // Asking for the current scene makes the navigator build the world's field through the
        // hook, so `field` is set from here on.
        CCScene* fieldScene = QZPScreenNavigator::shared()->currentScene();
        QZPScreenUi* hud = QZPScreenUi::create();
        ASSERT_NE(hud, nullptr);

        hud->goToScreen("Pause", 3, true, c.pause, false);
        EXPECT_EQ(QZPScreenNavigator::shared()->currentUiKey(), "PauseUi");
        EXPECT_EQ(field->names(), c.calls) << static_cast<int>(c.pause);
        // Moving to an overlay UI keeps the same field scene held.
        EXPECT_EQ(QZPScreenNavigator::shared()->heldScene(), fieldScene) << "the field stays";
        QZPScreenNavigator::setSceneHooks({});
        QZPScreenNavigator::purgeShared();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
}

TEST_F(ScreenUiActionsTest, GoToAnotherWorldRestartsItsFieldOnlyWhenAsked)
{
    for (const bool restart : {true, false}) {
        installFieldBuilder();
        installWorldNavigator();
        // Called only for its effect of building the first world's field, which is saved as
        // `first`.
        QZPScreenNavigator::shared()->currentScene();
        FakeGameField* first = field;
        QZPScreenUi* hud = QZPScreenUi::create();
        ASSERT_NE(hud, nullptr);

        // "Next" leads from the HUD to the scene "World2", and 5 becomes its destination section.
        // A new field is built for it, and restartFromStart is its only call, made only when
        // restart is asked for.
        hud->goToScreen("Next", 5, restart, FieldPause::Keep, true);
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        EXPECT_EQ(navigator->sceneKey(), "World2");
        EXPECT_EQ(navigator->destinationSectionId(), 5);
        ASSERT_NE(field, first);
        EXPECT_EQ(navigator->currentGameField(), field);
        EXPECT_EQ(field->names(), restart ? std::vector<std::string>{"restartFromStart"} : std::vector<std::string>{});
        QZPScreenNavigator::setSceneHooks({});
        QZPScreenNavigator::purgeShared();
        // The director is purged too, since this move replaces the running scene with the new
        // world.
        CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
}

TEST_F(ScreenUiActionsTest, GameOverTargetIsTheFirstGameOverObserversName)
{
    QZModelScreen* screen = QZModelScreen::findOrCreate(gStartScreenKey);
    const struct {
        const char* name;
        const char* eventType;
    } observers[] = {{"Coins", "kScoreSessionCoins"}, {"Lost", "kGameOver"}, {"Lost Again", "kGameOver"}};
    for (const auto& o : observers) {
        QZModel* observer = QZModelController::sharedInstance()->createModel("QZModelObjectEventObserver");
        observer->nameAttribute()->setValue(o.name);
        observer->attributeNamed<QZPAttributeEnum>("Event Type")->setValue(o.eventType);
        screen->addScreenChild(observer);
    }
    EXPECT_EQ(runUi()->gameOverTarget(), "Lost");
}

TEST_F(ScreenUiActionsTest, WithoutAGameOverObserverThereIsNoTarget)
{
    buttonModel(gStartScreenKey, "kNoAction");
    // A screen with only a button has no game-over observer, so the target is empty.
    EXPECT_EQ(runUi()->gameOverTarget(), "");
}

TEST_F(ScreenUiActionsTest, ShareOnlyLogsAndReactivateShowsTheContentAgain)
{
    buttonModel(gStartScreenKey, "kShareButton");
    QZPScreenUi* ui = runUi();
    testing_support::LogCapture log;
    ui->buttonForAction("kShareButton")->activate();
    // Sharing only writes this log line.
    EXPECT_TRUE(log.contains("Share Button Action"));

    ui->update(0.5f);
    // Two half-second updates so the clock is past zero before reactivating.
    ui->update(0.5f);
    ASSERT_GT(ui->clock().time(), 0);
    ui->setContentVisible(false);
    // Reactivating after the content was hidden must show the root node again and rewind the UI
    // clock to zero.
    ui->reactivate();
    EXPECT_TRUE(ui->rootNode()->isVisible());
    EXPECT_FLOAT_EQ(ui->clock().time(), 0);
}

namespace {

// Hears the action button's two input actions.
class ActionListener : public engine::CCObject {
public:
    // Each handler records which action it heard and who sent it.
    void began(engine::CCObject* sender) { heard.emplace_back(kInputControllerActionButton, sender); }
    void ended(engine::CCObject* sender) { heard.emplace_back(kInputControllerActionButtonReleased, sender); }
    std::vector<std::pair<int, engine::CCObject*>> heard;
};

} // namespace

TEST_F(ScreenUiActionsTest, TheActionButtonBeginsAndEndsItsInputActionsWithItselfAsSender)
{
    testing_support::LogCapture log;
    QZModelObjectButton* model =
        buttonModel(gStartScreenKey, "kInputControllerActionButton", "QZModelObjectButtonControl");
    QZPScreenUi* ui = runUi();
    QZPObjectButton* button = ui->buttonForAction("kInputControllerActionButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.contains("---------- register button with ID: " + std::to_string(model->id())));

    ActionListener listener;
    QZPInputController* hub = QZPInputController::shared();
    hub->subscribe({kInputControllerActionButton, &listener, qzp_input_selector(ActionListener::began), 0});
    hub->subscribe({kInputControllerActionButtonReleased, &listener, qzp_input_selector(ActionListener::ended), 0});
    button->selected();
    button->unselected();
    // The listener is unsubscribed before the assertions, so the hub keeps no pointer to this
    // stack object.
    hub->unsubscribeTarget(&listener);
    using Heard = std::vector<std::pair<int, engine::CCObject*>>;
    EXPECT_EQ(listener.heard, (Heard{{kInputControllerActionButton, button},
                                     {kInputControllerActionButtonReleased, button}}));
}

TEST_F(ScreenUiActionsTest, CharacterButtonsHoldTheirInputActionWhileDown)
{
    const struct {
        const char* actionKey;
        int action;
    } cases[] = {{"kCharacterMoveUpButton", kCharacterMoveUpButton},
                 {"kCharacterMoveLeftButton", kCharacterMoveLeftButton},
                 {"kMotorSpinCCWButton", kMotorSpinCCWButton}};
    for (const auto& c : cases) buttonModel(gStartScreenKey, c.actionKey, "QZModelObjectButtonControl");
    QZPScreenUi* ui = runUi();
    QZPInputController* hub = QZPInputController::shared();
    for (const auto& c : cases) {
        QZPObjectButton* button = ui->buttonForAction(c.actionKey);
        ASSERT_NE(button, nullptr) << c.actionKey;
        button->selected();
        // While the button is down the hub holds exactly its action, and none once it is released.
        EXPECT_EQ(hub->heldActions(), std::vector<int>{c.action}) << c.actionKey;
        button->unselected();
        EXPECT_TRUE(hub->heldActions().empty()) << c.actionKey;
    }
}

namespace {

// A character of the store that costs that many coins.
void characterPriced(float price)
{
    // Created through the controller with in-game currency as its purchase method, so it counts
    // toward the unlock checks.
    QZModel* character = QZModelController::sharedInstance()->createModel("QZModelAssetCharacter");
    ASSERT_NE(character, nullptr);
    character->attributeNamed<QZPAttributeEnum>("Purchase Method")->setValue("kInGameCurrency");
    character->attributeNamed<QZPAttributeFloat>("Price")->setValue(price);
}

} // namespace

TEST_F(ScreenUiActionsTest, UnlockButtonShowsOnlyWhileALockedCharacterIsAffordable)
{
    characterPriced(100);
    characterPriced(150);
    buttonModel(gStartScreenKey, "kUnlockCharacter", "QZModelObjectButtonControl");
    // The button shows once the coins reach the cheapest locked price: 99 hides it, while 100 and
    // 150 show it.
    for (const int coins : {99, 100, 150}) {
        scoreRecordFor("").coins.total = coins;
        QZPScreenUi* ui = runUi();
        QZPObjectButton* button = ui->buttonForAction("kUnlockCharacter");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), coins >= 100) << coins;
        // Each pass runs a new UI scene, so the director is purged before the next.
        CCDirector::purgeDirector();
    }
}

TEST_F(ScreenUiActionsTest, UnlockPaysForTheOnlyAffordableCharacterAndSelectsIt)
{
    characterPriced(100);
    characterPriced(150);
    buttonModel(gStartScreenKey, "kUnlockCharacter", "QZModelObjectButtonControl");
    QZPScoreRecord& global = scoreRecordFor("");
    // 120 coins cover the character at 100 but not the one at 150.
    global.coins.total = 120;
    global.coins.session = 80;
    QZPScreenUi* ui = runUi();
    QZPSettingsController* progress = QZPSettingsController::shared();
    ASSERT_FALSE(progress->isCharacterUnlocked(0));

    ui->buttonForAction("kUnlockCharacter")->activate();
    EXPECT_TRUE(progress->isCharacterUnlocked(0));
    EXPECT_FALSE(progress->isCharacterUnlocked(1));
    EXPECT_EQ(progress->selectedCharacter(), 0);
    // Paying 100 leaves 120 − 100 = 20. The session count of 80 would then exceed the total, so it
    // is lowered to 20.
    EXPECT_EQ(global.coins.total, 20);
    EXPECT_EQ(global.coins.session, 20); // lowered to the new total
    EXPECT_FALSE(ui->buttonForAction("kUnlockCharacter")->isVisible()); // 150 is out of reach

    // With 20 coins nothing is affordable, so coins and locks stay as they are.
    ui->unlockRandomCharacter(nullptr); // nothing affordable: only the refusal
    EXPECT_EQ(global.coins.total, 20);
    EXPECT_FALSE(progress->isCharacterUnlocked(1));
}

TEST_F(ScreenUiActionsTest, PauseRestartAndBackButtonsOfAnOverlayGoToTheGameField)
{
    installFieldBuilder();
    installWorldNavigator();
    QZPScreenNavigator::shared()->currentScene();
    // The three buttons sit on the world's HUD, so their actions go to the running field.
    for (const char* action : {"kPauseButton", "kRestartButton", "kBackButton"}) buttonModel("Hud", action);
    QZPScreenUi* hud = QZPScreenUi::create();
    ASSERT_NE(hud, nullptr);

    QZPObjectButton* pause = hud->buttonForAction("kPauseButton");
    QZPObjectButton* back = hud->buttonForAction("kBackButton");
    ASSERT_TRUE(pause && back && hud->buttonForAction("kRestartButton"));
    pause->activate();
    hud->buttonForAction("kRestartButton")->activate();
    back->activate();
    hud->keyBackClicked();
    // Pause and back pass their button as sender, restart passes none, and the back key reaches
    // the field's back handling with a null sender; the director keeps running throughout.
    EXPECT_EQ(field->calls, (Calls{{"pause", pause}, {"restartFromStart", nullptr}, {"back", back}, {"back", nullptr}}));
    EXPECT_FALSE(CCDirector::sharedDirector()->isEnded());
}

TEST_F(ScreenUiActionsTest, PauseAndRestartWithoutAGameFieldDoNothing)
{
    installFieldBuilder();
    buttonModel(gStartScreenKey, "kPauseButton");
    buttonModel(gStartScreenKey, "kRestartButton");
    QZPScreenUi* ui = runUi();
    ui->buttonForAction("kPauseButton")->activate();
    ui->buttonForAction("kRestartButton")->activate();
    // The actions must neither build a field nor end the director when no world is shown.
    EXPECT_EQ(QZPScreenNavigator::shared()->currentGameField(), nullptr);
    EXPECT_EQ(fieldsBuilt, 0);
    EXPECT_FALSE(CCDirector::sharedDirector()->isEnded());
}

TEST_F(ScreenUiActionsTest, RestartCheckpointClearsTheFieldThenUsesItsBackHandling)
{
    // The field starts over, and the action must clear that flag.
    installFieldBuilder([](FakeGameField* built) { built->gameOver = true; });
    installWorldNavigator();
    QZPScreenNavigator::shared()->currentScene();
    buttonModel("Hud", "kRestartCheckpointButton");
    QZPScreenUi* hud = QZPScreenUi::create();
    ASSERT_NE(hud, nullptr);
    QZPObjectButton* button = hud->buttonForAction("kRestartCheckpointButton");
    ASSERT_NE(button, nullptr);
    button->activate();
    // The order is fixed: switch states cleared, animations rewound, game over reset, then the
    // field's back handling with the button as sender.
    EXPECT_EQ(field->calls, (Calls{{"clearSwitchStates", nullptr},
                                   {"rewindAnimations", nullptr},
                                   {"setGameOver 0", nullptr},
                                   {"back", button}}));
    EXPECT_FALSE(field->gameOver);
}

TEST_F(ScreenUiActionsTest, RestartsHideTheOverlaysAdsUnlessTheFieldShowsABanner)
{
    using ScreenField = testing_support::FakeGameFieldOn<QZPScreen>;
    struct Case {
        const char* action;
        bool fieldBanner;
        // Each case needs a fresh LogCapture, so "hide ads" lines from earlier cases cannot count.
        std::vector<std::string> calls; // each field step, with whether the HUD's ads were hidden by then
    };
    const Case cases[] = {
        {"kRestartButton", false, {"restartFromStart hidden"}},
        {"kRestartButton", true, {"restartFromStart shown"}},
        {"kRestartCheckpointButton", false, {"clearSwitchStates shown", "rewindAnimations hidden", "back hidden"}},
        {"kRestartCheckpointButton", true, {"clearSwitchStates shown", "rewindAnimations shown", "back shown"}},
    };
    QZModelScreen* world = QZModelScreen::findOrCreate("World");
    for (const char* action : {"kRestartButton", "kRestartCheckpointButton"}) buttonModel("Hud", action);
    for (const Case& c : cases) {
        // The world's own banner setting decides whether its field wants a banner; the frequency
        // is set to 1 in every case.
        world->attributeNamed<QZPAttributeEnum>("Ad Banner")->setValue(c.fieldBanner ? "kAdMob" : "kNoAds");
        world->attributeNamed<QZPAttributeFloat>("Ad Banner Freq.")->setValue(1);
        testing_support::LogCapture log;
        std::vector<std::string> calls;
        // Records a field step together with whether the HUD had logged hiding its ads by that
        // moment.
        const auto note = [&](const char* step) {
            calls.push_back(std::string(step) + (log.contains("[Hud] hide ads") ? " hidden" : " shown"));
        };
        QZPScreenNavigator::SceneHooks hooks;
        hooks.gameFieldScene = [&] {
            // The field is a screen of the world's model, so it can want a banner.
            return ScreenField::scene([&](ScreenField* built) {
                built->createObjectsFromModel("World");
                built->onCall = [&](const std::string& name) {
                    // setGameOver 0 is left out of the record, so only the restart steps are
                    // compared.
                    if (name != "setGameOver 0") note(name.c_str());
                };
            });
        };
        QZPScreenNavigator::setSceneHooks(hooks);
        installWorldNavigator();
        ASSERT_NE(QZPScreenNavigator::shared()->currentScene(), nullptr);
        QZPScreenUi* hud = QZPScreenUi::create();
        ASSERT_NE(hud, nullptr);

        hud->buttonForAction(c.action)->activate();
        // Without a field banner the HUD hides its ads before a plain restart, and during a
        // checkpoint restart after clearSwitchStates but before rewindAnimations; with a banner it
        // never hides them.
        EXPECT_EQ(calls, c.calls) << c.action << " banner " << c.fieldBanner;
        QZPScreenNavigator::setSceneHooks({});
        QZPScreenNavigator::purgeShared();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }
}
