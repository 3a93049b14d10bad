// The flag that ends the demo's bonus stretch is a checkpoint of the world
// the bonus run plays in (the day's scene, or the scene with the lights
// out): what it leaves in that world's checkpoint record after the bonus run
// is for that run only. The next usual game (PLAY), reached back through the
// menu from the pause or the game-over screen, starts at the level's start,
// and so does its next life; a life of the bonus run lost past the flag
// starts at the flag with one life fewer and the coins the run had there.

#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using testing_support::LogCapture;

namespace {

constexpr int kMenuKey = 'M';
const std::string kMenu = "QZPScreenMainMenu";
const std::string kDarkMenu = "QZPScreenMainMenuDark";

enum class Back { Pause, GameOver };

struct FlagCase {
    const char* name;
    bool lightsOut;
    Back back;
};

void PrintTo(const FlagCase& c, std::ostream* out)
{
    *out << c.name;
}

class DemoBonusFlag : public DemoGameTest {
protected:
    static QZModelLevelSection* section(const std::string& name)
    {
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection"))
            if (model->name() == name) return dynamic_cast<QZModelLevelSection*>(model);
        return nullptr;
    }

    // The x of the section's checkpoint flag, or a very large number without one.
    static float flagX(QZModelLevelSection* levelSection)
    {
        if (!levelSection) return 1e9f;
        for (QZModel* child : levelSection->children())
            if (auto* powerup = dynamic_cast<QZModelObjectAssetPowerup*>(child);
                powerup && powerup->powerupType() == "kPowerupCheckpoint")
                return powerup->positionAt(0, 0).x;
        return 1e9f;
    }

    static void pressLights()
    {
        const std::string before = uiKey();
        ASSERT_TRUE(pressMenuButton("Lights"));
        for (int frame = 0; frame < 60 && uiKey() == before; ++frame) step(1);
        step(10);
    }

    // The demo's menu (with the lights out, when asked), BONUS RUN paid for.
    static void menu(bool lightsOut)
    {
        ASSERT_TRUE(openMenu(0));
        gLockStates["Bonus"] = false;
        step(30);
        if (lightsOut) {
            ASSERT_NO_FATAL_FAILURE(pressLights());
        }
        ASSERT_EQ(uiKey(), lightsOut ? kDarkMenu : kMenu);
    }

    // Plays, no key pressed, until the world's checkpoint record holds a place.
    static bool untilCheckpoint()
    {
        for (int frame = 0; frame < 3000 && field() && !field()->isGameOver(); ++frame) {
            step(1);
            if (currentCheckpointRecord() && currentCheckpointRecord()->position != engine::CCPoint(0, 0)) return true;
        }
        return false;
    }

    static std::string sectionName(const std::string& id)
    {
        QZModel* found = id == "none" ? nullptr : QZModelController::sharedInstance()->modelById(std::stoi(id));
        return found ? found->name() : "no section " + id;
    }
};

class DemoBonusFlagThenPlay : public DemoBonusFlag, public ::testing::WithParamInterface<FlagCase> {};

} // namespace

TEST_P(DemoBonusFlagThenPlay, TheNextUsualGameStartsAtTheLevelsStart)
{
    const FlagCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(menu(c.lightsOut));
    const std::string suffix = c.lightsOut ? " Dark" : "";
    QZModelLevelSection* bonus = section("Bonus" + suffix);
    ASSERT_NE(bonus, nullptr);
    const float flag = flagX(bonus);

    ASSERT_TRUE(pressMenuButton("Bonus"));
    ASSERT_TRUE(untilCheckpoint()) << "the bonus run reached no checkpoint";
    const QZPCheckpointRecord reached = *currentCheckpointRecord();
    EXPECT_EQ(reached.sectionId, static_cast<int>(bonus->id())) << "the checkpoint is not the bonus stretch's flag";
    EXPECT_NEAR(reached.position.x, flag, 100);
    const std::string world = QZPScreenNavigator::shared()->sceneKey();

    if (c.back == Back::Pause) {
        step(30);
        tap(kEscape);
        ASSERT_EQ(uiKey(), c.lightsOut ? "QZPScreenPauseDark" : "QZPScreenPause");
        tap(kMenuKey);
    } else {
        const std::string over = c.lightsOut ? "QZPScreenGameOverDark" : "QZPScreenGameOver";
        untilGameOver(over);
        ASSERT_EQ(uiKey(), over);
        step(60);
        tap(kMenuKey);
    }
    for (int frame = 0; frame < 120 && uiKey() != (c.lightsOut ? kDarkMenu : kMenu); ++frame) step(1);
    ASSERT_EQ(field(), nullptr);
    step(10);

    LogCapture log;
    ASSERT_TRUE(pressMenuButton("Play"));
    step(60);
    untilLive();
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(QZPScreenNavigator::shared()->sceneKey(), world);
    EXPECT_EQ(sectionName(firstSectionAdded(log)), "Start" + suffix);
    ASSERT_NE(character(), nullptr);
    EXPECT_LT(character()->getPositionX(), flag - 1000) << "the usual game starts at the bonus flag";
    EXPECT_EQ(checkpointRecordFor(world).position, engine::CCPoint(0, 0)) << "the bonus run's checkpoint is kept";

    // Its next life too (no flag of the level reached yet).
    step(60);
    dieOnSpikes();
    untilLive();
    ASSERT_NE(character(), nullptr);
    EXPECT_LT(character()->getPositionX(), flag - 1000) << "the usual game's second life starts at the bonus flag";
    ASSERT_NE(field()->livesModel(), nullptr);
    EXPECT_EQ(field()->livesModel()->livesLeft(), field()->livesModel()->lives() - 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DemoBonusFlagThenPlay,
                         ::testing::Values(FlagCase{"day_pause_menu", false, Back::Pause},
                                           FlagCase{"day_game_over_menu", false, Back::GameOver},
                                           FlagCase{"night_pause_menu", true, Back::Pause},
                                           FlagCase{"night_game_over_menu", true, Back::GameOver}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

class DemoBonusFlagLife : public DemoBonusFlag, public ::testing::WithParamInterface<bool> {};

// A life of the bonus run lost past the flag: the next starts at the flag
// with one life fewer and the coins the run had at the flag.
TEST_P(DemoBonusFlagLife, ALifeLostPastTheFlagStartsThereAsItWas)
{
    const bool lightsOut = GetParam();
    ASSERT_NO_FATAL_FAILURE(menu(lightsOut));
    QZModelLevelSection* bonus = section(std::string("Bonus") + (lightsOut ? " Dark" : ""));
    ASSERT_NE(bonus, nullptr);
    const float flag = flagX(bonus);
    ASSERT_TRUE(pressMenuButton("Bonus"));
    step(60);
    untilLive();
    const int lives = field()->livesModel() ? field()->livesModel()->lives() : 0;
    ASSERT_GE(lives, 2);
    ASSERT_TRUE(untilCheckpoint()) << "the bonus run reached no checkpoint";
    const int coinsAtFlag = scoreRecordFor("").coins.total;

    step(30);
    dieOnSpikes();
    untilLive();
    ASSERT_NE(character(), nullptr);
    EXPECT_NEAR(character()->getPositionX(), flag, 100) << "the next life does not start at the flag";
    EXPECT_EQ(field()->livesModel()->livesLeft(), lives - 1);
    EXPECT_EQ(scoreRecordFor("").coins.total, coinsAtFlag) << "the coins are not those the run had at the flag";
}

INSTANTIATE_TEST_SUITE_P(Worlds, DemoBonusFlagLife, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "night" : "day"); });
