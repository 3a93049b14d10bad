// The demo's lives along the ways a player leaves a life or a game and comes
// back: every new game (after a game over by any key, through the menu by
// day or at night, by PLAY or BONUS RUN, with another character, a third
// game in a row) has all three lives; a game that goes on (the window in the
// background, progress saved and read again) keeps the lives left.

#include "model/framework/QZModelCompound.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kRestartKey = 'R';
constexpr int kMenuKey = 'M';

class DemoLives : public DemoGameTest {
protected:
    // The health component of the character asset of that name, or null.
    static QZModelComponentHealth* counterOf(const std::string& characterName)
    {
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter")) {
            auto* asset = dynamic_cast<QZModelCompound*>(model);
            if (asset && asset->name() == characterName)
                return dynamic_cast<QZModelComponentHealth*>(asset->childByClass("QZModelComponentHealth"));
        }
        return nullptr;
    }

    static int livesLeft()
    {
        QZPScreenScene* f = field();
        return f && f->livesModel() ? f->livesModel()->livesLeft() : -1;
    }

    // A life lost on spikes; true when the runner is back.
    static bool loseALife()
    {
        untilLive();
        dieOnSpikes();
        untilLive();
        return character() != nullptr;
    }

    // Presses the menu's button of that name and waits for the game.
    static bool play(const std::string& button)
    {
        for (int frame = 0; frame < 120 && !shownObject(button); ++frame) step(1);
        if (!pressMenuButton(button)) return false;
        for (int frame = 0; frame < 240 && !character(); ++frame) step(1);
        return field() != nullptr && character() != nullptr;
    }

    // The game-over screen's key, then the frames until the runner is back.
    static bool replayBy(int key)
    {
        tap(key);
        untilLive();
        return field() && !field()->isGameOver() && character();
    }

    // The window goes to the background and comes back, as the application
    // delegate does it: the field pauses, progress is saved and read again.
    static void throughTheBackground()
    {
        field()->enterBackground();
        QZPSettingsController::shared()->save();
        step(30);
        QZPSettingsController::shared()->load();
        field()->enterForeground();
    }

    static constexpr const char* kGameOver = "QZPScreenGameOver";
};

struct Route {
    const char* name;
    std::function<bool()> run; // from a game just started by PLAY; false when a step did not happen
    int livesAfter;
    bool atNight = false; // PLAY on the menu with the lights out
};

} // namespace

TEST_F(DemoLives, EveryNewGameHasAllItsLivesAndAGameThatGoesOnKeepsWhatIsLeft)
{
    const Route routes[] = {
        {"game over, Escape on the game-over screen",
         [] {
             untilGameOver();
             return uiKey() == kGameOver && replayBy(kEscape);
         },
         3},
        {"game over, M, then BONUS RUN",
         [] {
             untilGameOver();
             if (uiKey() != kGameOver) return false;
             tap(kMenuKey);
             return field() == nullptr && play("Bonus");
         },
         3},
        {"game over at night, R",
         [] {
             untilGameOver("QZPScreenGameOverDark");
             return uiKey() == "QZPScreenGameOverDark" && replayBy(kRestartKey);
         },
         3, true},
        {"a life lost, then R on the pause screen",
         [] {
             if (!loseALife() || livesLeft() != 2) return false;
             tap(kEscape);
             if (!field()->isPaused()) return false;
             tap(kRestartKey);
             untilLive();
             return !field()->isPaused() && character();
         },
         3},
        {"a life lost, the window in the background and back, resumed",
         [] {
             if (!loseALife() || livesLeft() != 2) return false;
             throughTheBackground();
             if (!field()->isPaused()) return false;
             tap(kEscape); // the pause screen's Resume
             step(30);
             return !field()->isPaused() && character();
         },
         2},
        {"a life lost, progress saved and read again",
         [] {
             if (!loseALife() || livesLeft() != 2) return false;
             QZPSettingsController::shared()->save();
             gScoreRecords.clear();
             QZPSettingsController::purge();
             QZPSettingsController::shared()->load();
             step(30);
             return character() != nullptr;
         },
         2},
        {"the last life's delay held in the background, resumed, the game over, then R",
         [] {
             if (!loseALife() || !loseALife() || livesLeft() != 1) return false;
             dieOnSpikes();
             step(5);
             if (field()->isGameOver() || character()) return false;
             throughTheBackground();
             step(600);
             if (field()->isGameOver()) return false; // a paused field counts no delay
             tap(kEscape);
             for (int frame = 0; frame < 600 && uiKey() != kGameOver; ++frame) step(1);
             return uiKey() == kGameOver && replayBy(kRestartKey);
         },
         3},
        {"three games in a row by R, each over after three lives",
         [] {
             for (int game = 0; game < 3; ++game) {
                 if (livesLeft() != 3) return false;
                 // Two lives lost, the runner back after each; the third ends the game.
                 if (!loseALife() || !loseALife() || livesLeft() != 1) return false;
                 untilGameOver();
                 if (uiKey() != kGameOver || !replayBy(kRestartKey)) return false;
             }
             return true;
         },
         3},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(openMenu(0));
        gLockStates["Bonus"] = false; // BONUS RUN paid for
        step(30);
        if (route.atNight) {
            ASSERT_TRUE(pressMenuButton("Lights"));
            for (int frame = 0; frame < 60 && uiKey() != "QZPScreenMainMenuDark"; ++frame) step(1);
            ASSERT_EQ(uiKey(), "QZPScreenMainMenuDark");
        }
        ASSERT_TRUE(play("Play"));
        ASSERT_EQ(livesLeft(), 3);
        ASSERT_TRUE(route.run());
        ASSERT_NE(field(), nullptr);
        EXPECT_FALSE(field()->isGameOver());
        EXPECT_EQ(field()->livesModel(), counterOf("Runner"));
        EXPECT_EQ(livesLeft(), route.livesAfter);
    }
}

TEST_F(DemoLives, AnotherCharacterChosenBetweenGamesPlaysWithAllItsLives)
{
    // The counter is the playing character's: each character chosen on the
    // menu after a game over starts with its three lives, also the one whose
    // own last game ended with none left.
    ASSERT_TRUE(openMenu(0));
    QZPSettingsController::shared()->unlockCharacter(1);
    QZModelComponentHealth* runner = counterOf("Runner");
    QZModelComponentHealth* robot = counterOf("Robot");
    ASSERT_TRUE(runner && robot);
    step(30);
    const struct {
        int character;
        QZModelComponentHealth* counter;
    } games[] = {{0, runner}, {1, robot}, {0, runner}, {1, robot}};
    for (const auto& game : games) {
        SCOPED_TRACE(game.counter == runner ? "Runner" : "Robot");
        QZPSettingsController::shared()->setSelectedCharacter(game.character);
        ASSERT_TRUE(play("Play"));
        EXPECT_EQ(field()->livesModel(), game.counter);
        EXPECT_EQ(game.counter->livesLeft(), 3);
        untilGameOver();
        ASSERT_EQ(uiKey(), kGameOver);
        EXPECT_EQ(game.counter->livesLeft(), 0);
        tap(kMenuKey);
        ASSERT_EQ(field(), nullptr);
    }
}
