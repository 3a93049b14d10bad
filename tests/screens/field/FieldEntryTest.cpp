// How a field is entered: which hero it places (its own world's, from the
// section it starts at) and whether the game starts afresh with full lives
// or goes on with the lives left.

#include "tests/screens/field/FieldFixture.h"

#include "model/catalogue/QZModelObjectAssetScreenJump.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeKey.h"
#include "model/framework/QZPAttributeString.h"
#include "objects/QZPObjectAssetScreenJump.h"
#include "screens/QZPObjectButton.h"
#include "screens/ScreenObjectClasses.h"

#include <functional>
#include <initializer_list>

using engine::CCPoint;

namespace {

class FieldEntry : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        // A second world reached from the first through its "Next" output,
        // and a menu that is not a game field, from which "Play" starts the first.
        m_graph->addScene("Level2");
        m_graph->link("Level", "Next", "Level2");
        m_graph->addStart();
        m_graph->addUi("Menu");
        m_graph->link("QZPScreenStart", "Menu", "Menu");
        m_graph->link("Menu", "Play", "Level");
        // The field's HUD leads to the second world too, as a "next level" button does.
        m_graph->link("Hud", "Next", "Level2");
        // Ways back into play: the field's own scene from itself and from its
        // HUD, and from the game-over screen its own scene, the menu (shown
        // over the finished field) and the second world.
        m_graph->link("Level", "Again", "Level");
        m_graph->link("Hud", "Replay", "Level");
        m_graph->link("Over", "Retry", "Level");
        m_graph->link("Over", "ToMenu", "Menu");
        m_graph->link("Over", "Skip", "Level2");
        secondWorld = QZModelScreenScene::findOrCreate("Level2");
        QZPObjectAsset::registerKind("QZModelObjectAssetScreenJump", &QZPObjectAssetScreenJump::create);
    }
    void TearDown() override
    {
        QZPObjectAsset::unregisterKind("QZModelObjectAssetScreenJump");
        FieldFixture::TearDown();
    }

    // The field the director runs now.
    static QZPScreenScene* runningField() { return dynamic_cast<QZPScreenScene*>(QZPScreen::runningScreen()); }

    // The live characters on the field, by the id of the placed model each
    // was made from (its tag).
    static std::vector<int> heroes(QZPScreenScene* field)
    {
        std::vector<int> found;
        for (engine::CCNode* node : NodeChildren::list(field->worldNode())) {
            auto* c = dynamic_cast<StandInCharacter*>(node);
            if (c && c->state() < kObjectStateDying) found.push_back(c->getTag());
        }
        return found;
    }
    static std::vector<int> ids(std::initializer_list<const QZModel*> models)
    {
        std::vector<int> found;
        for (const QZModel* model : models) found.push_back(static_cast<int>(model->id()));
        return found;
    }

    // The first field moves on to the second world as a screen jump does.
    QZPScreenScene* moveToSecondWorld(QZPScreenScene* from, bool restart = false)
    {
        from->showScreen("Next", false, restart, true);
        step(1);
        QZPScreenScene* to = runningField();
        return to != from ? to : nullptr;
    }

    // The field moves through its scene output `name` as a screen jump does.
    static QZPScreenScene* jumpThrough(QZPScreenScene* from, const std::string& name, bool restart)
    {
        from->showScreen(name, false, restart, true);
        step(1);
        QZPScreenScene* to = runningField();
        return to != from ? to : nullptr;
    }

    // The menu as the running screen, then "Play" into the first world.
    QZPScreenScene* playFromMenu()
    {
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        if (!navigator->pushUi("Menu", false)) return nullptr;
        engine::CCDirector::sharedDirector()->runWithScene(navigator->currentScene());
        step(1);
        if (!navigator->changeScene("Play", true, false)) return nullptr;
        engine::CCDirector::sharedDirector()->replaceScene(navigator->currentScene());
        step(1);
        return runningField();
    }

    // A button of that action, named like the output it follows, on the UI screen with that key.
    QZModelObjectButton* buttonOn(const std::string& screenKey, const std::string& action, const std::string& name)
    {
        auto* button = create<QZModelObjectButton>("QZModelObjectButton");
        button->actionAttribute()->setValue(action);
        button->nameAttribute()->setValue(name);
        QZModelScreen::findOrCreate(screenKey)->addScreenChild(button);
        return button;
    }

    // Presses the button of that model on the field's overlay, then runs a frame.
    static bool pressOnOverlay(QZPScreenScene* field, const QZModelObjectButton* model)
    {
        auto* overlay = dynamic_cast<QZPScreen*>(field->overlay());
        if (!overlay) return false;
        for (QZPObjectButton* button : overlay->buttons()) {
            if (button->model() != model) continue;
            button->activate();
            step(1);
            return true;
        }
        return false;
    }

    // Loses every life left (each lost life restarts the level), then shows
    // the game-over screen as the field's game-over observer does.
    static bool loseTheGame(QZPScreenScene* field)
    {
        for (int life = 0; life < 5 && !field->isGameOver(); ++life) {
            field->setGameOver(true);
            if (!field->isGameOver()) step(1);
        }
        if (!field->isGameOver() || !QZPScreenNavigator::shared()->pushUi("Over", false)) return false;
        field->refreshOverlay();
        return field->livesModel() && field->livesModel()->livesLeft() == 0;
    }

    // Presses and lets go of a key as the window does; a frame runs after.
    static bool pressKey(int key)
    {
        const bool pressed = QZPInputController::pressBoundButtons(key, QZPScreen::topScreen());
        QZPInputController::releaseBoundButtons(key);
        step(1);
        return pressed;
    }

    // The field the director runs, when it is another one than `field`.
    static QZPScreenScene* anotherField(const QZPScreenScene* field)
    {
        QZPScreenScene* to = runningField();
        return to != field ? to : nullptr;
    }

    // The field's hero dies as in play: the field has no live character and
    // its death delay runs.
    bool killHero(QZPScreenScene* field) const
    {
        StandInCharacter* hero = character(field);
        if (!hero) return false;
        hero->setState(kObjectStateDying);
        step(2); // dying, then removed
        return !field->inputController()->hasLiveCharacter();
    }

    // Frames until the field has acted on a death: a new life, or the game over.
    static void untilActedOn(QZPScreenScene* field)
    {
        for (int frame = 0; frame < 120 && !field->isGameOver() && !field->inputController()->hasLiveCharacter(); ++frame)
            step(1);
    }

    // Every life left lost in play, until the game-over screen shows (the
    // HUD's game-over observer shows it); the number of deaths it took, or -1.
    int loseInPlay(QZPScreenScene* field) const
    {
        int deaths = 0;
        for (; deaths < 5 && !field->isGameOver(); ++deaths) {
            if (!killHero(field)) return -1;
            untilActedOn(field);
        }
        for (int frame = 0; frame < 10 && QZPScreenNavigator::shared()->currentUiKey() != "Over"; ++frame) step(1);
        return QZPScreenNavigator::shared()->currentUiKey() == "Over" ? deaths : -1;
    }

    // The field plays (a live hero, the game not over) with that counter and
    // that many lives left.
    static void expectPlaying(QZPScreenScene* field, const QZModelComponentHealth* health, int livesLeft)
    {
        ASSERT_NE(field, nullptr);
        ASSERT_FALSE(heroes(field).empty());
        EXPECT_FALSE(field->isGameOver());
        EXPECT_EQ(field->livesModel(), health);
        EXPECT_EQ(health->livesLeft(), livesLeft);
    }

    // A game-over observer on the HUD that follows the HUD's output `name`.
    QZModelObjectEventObserver* gameOverObserver(const std::string& name, const std::string& function)
    {
        auto* observer = create<QZModelObjectEventObserver>("QZModelObjectEventObserver");
        observer->nameAttribute()->setValue(name);
        observer->attributeNamed<QZPAttributeEnum>("Event Type")->setValue("kGameOver");
        // "Function" names both a group and the choice below it.
        for (int i = 0; i < observer->attributeCount(); ++i) {
            auto* choice = dynamic_cast<QZPAttributeEnum*>(observer->attributeAt(i));
            if (choice && choice->name() == "Function") choice->setValue(function);
        }
        observer->attributeNamed<QZPAttributeBoolean>("Pause Current World")->setValue(true);
        QZModelScreen::findOrCreate("Hud")->addScreenChild(observer);
        return observer;
    }

    // A Back Jump button on that UI screen to the scene `to`.
    QZModelObjectButton* backJumpOn(const std::string& screenKey, const std::string& name, const std::string& to)
    {
        QZModelObjectButton* button = buttonOn(screenKey, "kBackToButton", name);
        button->attributeNamed<QZPAttributeEnum>("Back To")->setValue(to);
        return button;
    }

    QZModelScreenScene* secondWorld = nullptr;
};

} // namespace

TEST_F(FieldEntry, TheFirstEntryPlacesTheHeroOfAnInitSectionThatIsNotFirst)
{
    section(1000);
    QZModelObjectAssetCharacter* hero = placeCharacter(section(1000, true), CCPoint(300, 300));
    QZPScreenScene* field = start();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(heroes(field), ids({hero}));
}

TEST_F(FieldEntry, ASecondWorldPlacesItsOwnHeroOrNone)
{
    enum class Second { OwnHero, NoHero, NoSections };
    for (const Second kind : {Second::OwnHero, Second::NoHero, Second::NoSections}) {
        const bool ownHero = kind == Second::OwnHero;
        SCOPED_TRACE(ownHero ? "with its own hero" : kind == Second::NoHero ? "without a hero" : "without sections");
        TearDown();
        SetUp();
        // The first world's hero stands in its first section, which the field starts from.
        QZModelObjectAssetCharacter* firstHero = placeCharacter(section(1000, true), CCPoint(300, 300));
        QZModelObjectAssetCharacter* secondHero = nullptr;
        if (kind != Second::NoSections) {
            section(1000, false, 1, secondWorld);
            QZModelLevelSection* secondInit = section(1000, true, 1, secondWorld);
            if (ownHero) secondHero = placeCharacter(secondInit, CCPoint(500, 200));
        }

        QZPScreenScene* first = start();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(heroes(first), ids({firstHero}));
        QZPScreenScene* second = moveToSecondWorld(first);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->sceneModel(), secondWorld);
        EXPECT_EQ(heroes(second), ownHero ? ids({secondHero}) : ids({}));
    }
}

TEST_F(FieldEntry, OnlyAFreshGameFillsTheLives)
{
    // "Lives" 3 with one left: each move either starts a fresh game or goes on.
    // A fresh game starts from a screen that is not a game field, after a game
    // that is over (whatever leads back into play, directly or through a menu),
    // or is a field restarting itself from the start; while the game goes on, a
    // move from one field into another keeps the lives, whichever button or
    // jump makes it and whether it restarts the new field.
    struct Case {
        const char* move;
        bool inField; // the move is made from a field already playing
        std::function<QZPScreenScene*(QZPScreenScene*)> run;
        int livesAfter;
    };
    constexpr int kKeyR = 'R';
    const CCPoint kJumpAt(700, 300);
    // The buttons of each case's screens, made anew for every case.
    struct Buttons {
        const QZModelObjectButton* next = nullptr;          // HUD: into the second world
        const QZModelObjectButton* replay = nullptr;        // HUD: into the field's own scene
        const QZModelObjectButton* pauseRestart = nullptr;  // pause screen: Restart
        const QZModelObjectButton* again = nullptr;         // game over: Restart (key R)
        const QZModelObjectButton* retry = nullptr;         // game over: "Default" into its own scene
        const QZModelObjectButton* toMenu = nullptr;        // game over: "Default" to the menu
        const QZModelObjectButton* skip = nullptr;          // game over: "Default" into the second world
        const QZModelObjectButton* backJump = nullptr;      // game over: "Back Jump" to the field's scene
        const QZModelObjectButton* checkpoint = nullptr;    // game over: "Restart Checkpoint"
        const QZModelObjectButton* play = nullptr;          // menu: PLAY
    } b;
    // After the game is over, the button `pick` of the game-over screen.
    const auto afterGameOverPress = [&b](const QZModelObjectButton* Buttons::*pick) {
        return [&b, pick](QZPScreenScene* field) -> QZPScreenScene* {
            if (!loseTheGame(field) || !pressOnOverlay(field, b.*pick)) return nullptr;
            step(1); // a restart asked for runs on the next frame
            return runningField();
        };
    };
    const Case cases[] = {
        {"the first field of the run", false, [this](QZPScreenScene*) { return start(); }, 3},
        {"from a menu into a field", false, [this](QZPScreenScene*) { return playFromMenu(); }, 3},
        {"restart from the start", true,
         [](QZPScreenScene* field) {
             field->restartFromStart();
             return field;
         },
         3},
        {"the field's own Restart", true,
         [](QZPScreenScene* field) {
             field->restartAction(nullptr);
             return field;
         },
         3},
        {"the pause screen's Restart", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             field->pause(nullptr);
             if (!field->isPaused() || !pressOnOverlay(field, b.pauseRestart)) return nullptr;
             return field->isPaused() ? nullptr : runningField();
         },
         3},
        {"the game-over screen's play again", true, afterGameOverPress(&Buttons::again), 3},
        {"the game-over screen's play again by its key", true,
         [](QZPScreenScene* field) -> QZPScreenScene* {
             if (!loseTheGame(field) || !pressKey(kKeyR)) return nullptr;
             return runningField();
         },
         3},
        {"the back key after game over", true,
         [](QZPScreenScene* field) -> QZPScreenScene* {
             if (!loseTheGame(field)) return nullptr;
             field->keyBackClicked();
             step(1);
             return runningField();
         },
         3},
        {"a second game after the first one is over", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             for (int game = 0; game < 2; ++game) {
                 if (!loseTheGame(field) || !pressOnOverlay(field, b.again)) return nullptr;
                 if (field->livesModel()->livesLeft() != 3) return nullptr;
             }
             return runningField();
         },
         3},
        {"game over, the plain button into its own scene", true, afterGameOverPress(&Buttons::retry), 3},
        {"game over, the plain button to the menu over the field, then its PLAY", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             if (!loseTheGame(field) || !pressOnOverlay(field, b.toMenu)) return nullptr;
             if (anotherField(field) || QZPScreenNavigator::shared()->currentUiKey() != "Menu") return nullptr;
             if (!pressOnOverlay(field, b.play)) return nullptr;
             return anotherField(field);
         },
         3},
        {"game over, the plain button into the second world", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             if (!loseTheGame(field) || !pressOnOverlay(field, b.skip)) return nullptr;
             return anotherField(field);
         },
         3},
        {"game over, a Back Jump to the field itself", true, afterGameOverPress(&Buttons::backJump), 3},
        {"game over, Restart Checkpoint", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             field->setCheckpoint(CCPoint(500, 300), -1);
             if (!loseTheGame(field) || !pressOnOverlay(field, b.checkpoint)) return nullptr;
             return field->isGameOver() ? nullptr : runningField();
         },
         3},
        {"a screen jump into itself with the restart flag", true,
         [](QZPScreenScene* field) { return jumpThrough(field, "Again", true); }, 3},
        {"a HUD button into its own scene", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             if (!pressOnOverlay(field, b.replay)) return nullptr;
             return anotherField(field);
         },
         3},
        {"a screen jump into itself without the restart flag", true,
         [](QZPScreenScene* field) { return jumpThrough(field, "Again", false); }, 1},
        {"a restart after a lost life", true,
         [](QZPScreenScene* field) {
             field->requestRestart();
             step(1);
             return field;
         },
         1},
        {"from one field to the next", true,
         [this](QZPScreenScene* field) { return moveToSecondWorld(field); }, 1},
        {"from one field to the next with the restart flag", true,
         [this](QZPScreenScene* field) { return moveToSecondWorld(field, true); }, 1},
        {"a HUD button into another field", true,
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             if (!pressOnOverlay(field, b.next)) return nullptr;
             return anotherField(field);
         },
         1},
        {"a screen jump into another field", true,
         [this, kJumpAt](QZPScreenScene* field) -> QZPScreenScene* {
             StandInCharacter* hero = character(field);
             if (!hero) return nullptr;
             hero->setBodyPosition(kJumpAt); // the hero runs into it
             for (int frame = 0; frame < 10 && runningField() == field; ++frame) step(1);
             return anotherField(field);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TearDown();
        SetUp();
        QZModelLevelSection* first = section(1000);
        placeCharacter(first, CCPoint(300, 300));
        placeCharacter(section(1000, true, 1, secondWorld), CCPoint(300, 300));
        QZModelComponentHealth* health = giveLives(3);
        b.next = buttonOn("Hud", "kNoAction", "Next");
        b.replay = buttonOn("Hud", "kNoAction", "Replay");
        b.pauseRestart = buttonOn("Pause", "kRestartButton", "Restart");
        QZModelObjectButton* again = buttonOn("Over", "kRestartButton", "Again");
        again->attributeNamed<QZPAttributeKey>("Keyboard Key")->setValue(kKeyR);
        b.again = again;
        b.retry = buttonOn("Over", "kNoAction", "Retry");
        b.toMenu = buttonOn("Over", "kNoAction", "ToMenu");
        b.skip = buttonOn("Over", "kNoAction", "Skip");
        QZModelObjectButton* backJump = buttonOn("Over", "kBackToButton", "Back");
        backJump->attributeNamed<QZPAttributeEnum>("Back To")->setValue("Level");
        b.backJump = backJump;
        b.checkpoint = buttonOn("Over", "kRestartCheckpointButton", "Checkpoint");
        b.play = buttonOn("Menu", "kNoAction", "Play");
        // Away from the hero, leading through the field's "Next" output; a
        // plain jump restarts the field it opens.
        auto* jump = create<QZModelObjectAssetScreenJump>("QZModelObjectAssetScreenJump");
        jump->nameAttribute()->setValue("Next");
        jump->setPosition(kJumpAt);
        first->addChildObject(jump);
        QZPScreenScene* field = nullptr;
        if (c.inField) {
            field = start();
            ASSERT_NE(field, nullptr);
        }
        health->setLivesLeft(1);
        expectPlaying(c.run(field), health, c.livesAfter);
    }
}

TEST_F(FieldEntry, TheOtherWaysIntoAndOutOfAGameOverKeepTheRule)
{
    // "Lives" 3 with one left. Lives are lost in play (the death delay runs),
    // and the game-over screen is shown by the HUD's game-over observer. A
    // game that is over is over, however it ended and whatever leads back
    // into play; the field restarting itself is fresh also while its hero is
    // down or while it is paused; a move that goes on with the game (a
    // checkpoint start, another field, a death not yet counted) keeps what
    // is left.
    struct Case {
        const char* move;
        std::function<QZPScreenScene*(QZPScreenScene*)> run;
        int livesAfter;
        const char* observerOutput = "Over";  // where the HUD's game-over observer leads
        const char* observerFunction = "kNoAction";
    };
    struct Buttons {
        const QZModelObjectButton* pauseRestart = nullptr;    // pause screen: Restart
        const QZModelObjectButton* pauseCheckpoint = nullptr; // pause screen: Restart Checkpoint
        const QZModelObjectButton* pauseStart = nullptr;      // pause screen: Start Checkpoint into its own scene
        const QZModelObjectButton* again = nullptr;           // game over: Restart
        const QZModelObjectButton* overStart = nullptr;       // game over: Start Checkpoint into its own scene
        const QZModelObjectButton* overAway = nullptr;        // game over: Back Jump into the second world
        const QZModelObjectButton* hudAway = nullptr;         // HUD: Back Jump into the second world
    } b;
    // The hero down on its last life, a few frames into the death delay.
    const auto downOnTheLastLife = [this](QZPScreenScene* field) {
        if (!killHero(field)) return false;
        step(5);
        return !field->isGameOver() && field->livesModel()->livesLeft() == 1;
    };
    // The window goes to the background: the field pauses.
    const auto toTheBackground = [](QZPScreenScene* field) {
        field->enterBackground();
        return field->isPaused();
    };
    const Case cases[] = {
        {"the last life lost in play, the game-over screen's Restart",
         [this, &b](QZPScreenScene* field) -> QZPScreenScene* {
             if (loseInPlay(field) != 1 || !pressOnOverlay(field, b.again)) return nullptr;
             return field;
         },
         3},
        {"the last life's death delay held by a pause in the background, resumed, then Restart",
         [this, &b, downOnTheLastLife, toTheBackground](QZPScreenScene* field) -> QZPScreenScene* {
             if (!downOnTheLastLife(field) || !toTheBackground(field)) return nullptr;
             step(120); // four times the delay: a paused field counts none of it
             if (field->isGameOver()) return nullptr;
             field->enterForeground();
             field->backButtonAction(nullptr); // the pause screen's Resume
             if (field->isPaused()) return nullptr;
             untilActedOn(field); // the rest of the delay, then the game over
             if (loseInPlay(field) != 0 || !pressOnOverlay(field, b.again)) return nullptr;
             return field;
         },
         3},
        {"the pause screen's Restart in the last life's death delay",
         [&b, downOnTheLastLife, toTheBackground](QZPScreenScene* field) -> QZPScreenScene* {
             if (!downOnTheLastLife(field) || !toTheBackground(field)) return nullptr;
             if (!pressOnOverlay(field, b.pauseRestart)) return nullptr;
             return field;
         },
         3},
        {"the pause screen's Restart Checkpoint in the last life's death delay", // the death is not counted yet
         [&b, downOnTheLastLife, toTheBackground](QZPScreenScene* field) -> QZPScreenScene* {
             if (!downOnTheLastLife(field) || !toTheBackground(field)) return nullptr;
             if (!pressOnOverlay(field, b.pauseCheckpoint)) return nullptr;
             return field;
         },
         1},
        {"the pause screen's Start Checkpoint into its own scene while the game goes on",
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             field->pause(nullptr);
             if (!field->isPaused() || !pressOnOverlay(field, b.pauseStart)) return nullptr;
             return anotherField(field);
         },
         1},
        {"a restart asked for in the frame the game ends (a restart power-up)",
         [](QZPScreenScene* field) -> QZPScreenScene* {
             field->requestRestart();
             field->setGameOver(true);
             if (!field->isGameOver()) return nullptr;
             step(1);
             return field;
         },
         3},
        {"game over, the game-over screen's Start Checkpoint into its own scene",
         [this, &b](QZPScreenScene* field) -> QZPScreenScene* {
             if (loseInPlay(field) != 1 || !pressOnOverlay(field, b.overStart)) return nullptr;
             return anotherField(field);
         },
         3},
        {"game over, the game-over observer leading straight into its own scene",
         [this](QZPScreenScene* field) -> QZPScreenScene* {
             if (!killHero(field)) return nullptr;
             for (int frame = 0; frame < 120 && runningField() == field; ++frame) step(1);
             return anotherField(field);
         },
         3, "Replay"},
        {"game over, the game-over observer leading into its own scene at the checkpoint",
         [this](QZPScreenScene* field) -> QZPScreenScene* {
             if (!killHero(field)) return nullptr;
             for (int frame = 0; frame < 120 && runningField() == field; ++frame) step(1);
             return anotherField(field);
         },
         3, "Replay", "kStartCheckpointEvent"},
        {"a screen jump into the second world in the last life's death delay",
         [downOnTheLastLife](QZPScreenScene* field) -> QZPScreenScene* {
             if (!downOnTheLastLife(field)) return nullptr;
             return jumpThrough(field, "Next", true);
         },
         1},
        {"a screen jump into itself with the restart flag in the last life's death delay",
         [downOnTheLastLife](QZPScreenScene* field) -> QZPScreenScene* {
             if (!downOnTheLastLife(field)) return nullptr;
             return jumpThrough(field, "Again", true);
         },
         3},
        {"game over, the window in the background and back, then Restart",
         [this, &b](QZPScreenScene* field) -> QZPScreenScene* {
             if (loseInPlay(field) != 1) return nullptr;
             field->enterBackground();
             step(10);
             field->enterForeground();
             if (!field->isGameOver() || !pressOnOverlay(field, b.again)) return nullptr;
             return field;
         },
         3},
        {"three games in a row, each lost life by life in play",
         [this, &b](QZPScreenScene* field) -> QZPScreenScene* {
             if (loseInPlay(field) != 1 || !pressOnOverlay(field, b.again)) return nullptr;
             for (int game = 0; game < 2; ++game) {
                 // Each new game takes three deaths: two restarts, then the game over.
                 if (loseInPlay(field) != 3 || !pressOnOverlay(field, b.again)) return nullptr;
             }
             return field;
         },
         3},
        {"a Back Jump into the second world while the game goes on",
         [&b](QZPScreenScene* field) -> QZPScreenScene* {
             if (!pressOnOverlay(field, b.hudAway)) return nullptr;
             return anotherField(field);
         },
         1},
        {"game over, a Back Jump into the second world",
         [this, &b](QZPScreenScene* field) -> QZPScreenScene* {
             if (loseInPlay(field) != 1 || !pressOnOverlay(field, b.overAway)) return nullptr;
             return anotherField(field);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TearDown();
        SetUp();
        m_graph->link("Pause", "Resume", "Level");
        m_graph->link("Level2", "UI", "Hud");
        placeCharacter(section(1000), CCPoint(300, 300));
        placeCharacter(section(1000, true, 1, secondWorld), CCPoint(300, 300));
        QZModelComponentHealth* health = giveLives(3);
        gameOverObserver(c.observerOutput, c.observerFunction);
        b.pauseRestart = buttonOn("Pause", "kRestartButton", "Restart");
        b.pauseCheckpoint = buttonOn("Pause", "kRestartCheckpointButton", "Checkpoint");
        b.pauseStart = buttonOn("Pause", "kStartCheckpointButton", "Resume");
        b.again = buttonOn("Over", "kRestartButton", "Again");
        b.overStart = buttonOn("Over", "kStartCheckpointButton", "Retry");
        b.overAway = backJumpOn("Over", "Away", "Level2");
        b.hudAway = backJumpOn("Hud", "Away", "Level2");
        QZPScreenScene* field = start();
        ASSERT_NE(field, nullptr);
        health->setLivesLeft(1);
        expectPlaying(c.run(field), health, c.livesAfter);
    }
}

TEST_F(FieldEntry, ANextLevelInTheSameSceneGoesOnWithTheLivesLeft)
{
    // A game whose levels are the sections of one scene: the level-complete
    // button is a lock button to the next section ("Next Scene"), which opens
    // the field's own scene anew at that section. While the game goes on that
    // is a move to the next level, which keeps the lives left; after a game
    // over it begins a fresh game.
    installScreenObjectClasses();
    struct Case {
        const char* move;
        bool afterGameOver;
        int livesAfter;
    };
    const Case cases[] = {
        {"the next level while the game goes on", false, 1},
        {"the next level after the game is over", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TearDown();
        SetUp();
        QZModelLevelSection* levelOne = section(1000);
        QZModelLevelSection* levelTwo = section(1000);
        placeCharacter(levelOne, CCPoint(300, 300));
        placeCharacter(levelTwo, CCPoint(300, 300));
        m_graph->addSection(static_cast<int>(levelOne->id()), static_cast<int>(scene->id()));
        m_graph->addSection(static_cast<int>(levelTwo->id()), static_cast<int>(scene->id()));
        m_graph->link("Over", "Replay", "Level");
        QZModelComponentHealth* health = giveLives(3);
        gameOverObserver("Over", "kNoAction");
        const QZModelObjectButton* next = nullptr;
        for (const char* screen : {"Hud", "Over"}) {
            auto* lock = create<QZModelObjectLockButton>("QZModelObjectLockButton");
            lock->nameAttribute()->setValue("Replay");
            lock->attributeNamed<QZPAttributeEnum>("Destination")->setValue("kNextSceneDestination");
            QZModelScreen::findOrCreate(screen)->addScreenChild(lock);
            if ((screen == std::string("Over")) == c.afterGameOver) next = lock;
        }
        gLockStates["Replay"] = false; // open

        QZPScreenScene* field = start();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(QZPScreenNavigator::shared()->destinationSectionId(), static_cast<int>(levelOne->id()));
        health->setLivesLeft(1);
        if (c.afterGameOver) {
            ASSERT_EQ(loseInPlay(field), 1);
        }
        ASSERT_TRUE(pressOnOverlay(field, next));
        QZPScreenScene* to = anotherField(field);
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(QZPScreenNavigator::shared()->destinationSectionId(), static_cast<int>(levelTwo->id()));
        expectPlaying(to, health, c.livesAfter);
    }
    gLockStates.erase("Replay");
}
