// The demo's BONUS RUN as a player meets it: once paid for, it starts a run
// of its own, the field beginning with the "Bonus" section (which no game
// picks by distance), the runner in it picking up its coins; the stretch
// ends at a flag, from which every later life of the run starts; R plays the
// bonus run again from its start, and Play starts the usual game from the
// first section again.

#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::LogCapture;

namespace {

class DemoBonus : public DemoGameTest {
protected:
    static QZModel* section(const std::string& name)
    {
        for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection"))
            if (model->name() == name) return model;
        return nullptr;
    }

    // The placed power-ups of the section whose type is that key.
    static std::vector<QZModelObjectAssetPowerup*> powerups(QZModel* sectionModel, const std::string& type)
    {
        std::vector<QZModelObjectAssetPowerup*> found;
        auto* levelSection = dynamic_cast<QZModelLevelSection*>(sectionModel);
        if (!levelSection) return found;
        for (QZModel* child : levelSection->children())
            if (auto* powerup = dynamic_cast<QZModelObjectAssetPowerup*>(child); powerup && powerup->powerupType() == type)
                found.push_back(powerup);
        return found;
    }

    // What each life of the running game did, until its game over.
    struct Life {
        float startX = 0;
        int coins = 0;
    };
    static std::vector<Life> livesUntilGameOver()
    {
        std::vector<Life> lives;
        bool live = false;
        for (int frame = 0; frame < 6000 && field() && !field()->isGameOver(); ++frame) {
            const int coins = scoreRecordFor("").coins.total;
            step(1);
            if (!lives.empty()) lives.back().coins += scoreRecordFor("").coins.total - coins;
            const bool now = field() && field()->inputController()->hasLiveCharacter();
            if (now && !live && character()) lives.push_back({character()->getPositionX(), 0});
            live = now;
        }
        return lives;
    }
};

} // namespace

TEST_F(DemoBonus, BonusRunStartsFromItsOwnSectionAndPlayFromTheFirst)
{
    ASSERT_TRUE(openMenu(0));
    QZModel* bonus = section("Bonus");
    QZModel* start = section("Start");
    ASSERT_TRUE(bonus && start);
    gLockStates["Bonus"] = false; // paid for
    step(30);
    {
        LogCapture log;
        ASSERT_TRUE(pressMenuButton("Bonus"));
        step(120);
        ASSERT_NE(field(), nullptr) << "BONUS RUN started no game";
        EXPECT_EQ(firstSectionAdded(log), std::to_string(bonus->id()));
        ASSERT_NE(character(), nullptr);
        EXPECT_GE(currentScoreRecord().coins.session, 3) << "the bonus section's coins were not there to pick up";
    }
    // Back to the menu (Escape, then M on the pause screen), then Play.
    QZPInputController::pressBoundButtons(0x01000000, QZPScreen::topScreen());
    step(3);
    QZPInputController::releaseBoundButtons(0x01000000);
    step(30);
    QZPInputController::pressBoundButtons('M', QZPScreen::topScreen());
    step(3);
    QZPInputController::releaseBoundButtons('M');
    step(60);
    ASSERT_EQ(field(), nullptr);
    LogCapture log;
    ASSERT_TRUE(pressMenuButton("Play"));
    step(60);
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(firstSectionAdded(log), std::to_string(start->id()));
}

// No key is pressed: the first life runs the whole stretch and picks up its
// coins, and is lost further on; the next two start at the flag that ends the
// stretch, past its coins, so the game gives the stretch's coins once, not
// once a life. R on the game-over screen plays the bonus run again, from the
// stretch's start.
TEST_F(DemoBonus, APaidBonusRunGivesItsStretchOnce)
{
    ASSERT_TRUE(openMenu(0));
    QZModel* bonus = section("Bonus");
    ASSERT_NE(bonus, nullptr);
    const auto flags = powerups(bonus, "kPowerupCheckpoint");
    ASSERT_EQ(flags.size(), 1u) << "the stretch ends at one flag";
    const float flagX = flags.front()->positionAt(0, 0).x;
    int stretchCoins = 0;
    for (QZModelObjectAssetPowerup* coin : powerups(bonus, "kPowerupCoin")) {
        EXPECT_LT(coin->positionAt(0, 0).x, flagX) << "a coin of the stretch lies past its flag";
        ++stretchCoins;
    }
    ASSERT_GE(stretchCoins, 10);
    gLockStates["Bonus"] = false; // paid for
    step(30);
    const int before = scoreRecordFor("").coins.total;
    ASSERT_TRUE(pressMenuButton("Bonus"));
    const std::vector<Life> lives = livesUntilGameOver();
    ASSERT_EQ(lives.size(), 3u);
    EXPECT_LT(lives[0].startX, flagX - 1000) << "the first life starts at the stretch's start";
    EXPECT_GE(lives[0].coins, stretchCoins / 2) << "the runner ran through the stretch's coins";
    for (size_t life = 1; life < lives.size(); ++life) {
        SCOPED_TRACE("life " + std::to_string(life + 1));
        EXPECT_NEAR(lives[life].startX, flagX, 40) << "a later life starts at the flag";
        EXPECT_LT(lives[life].coins, stretchCoins / 4) << "a later life ran the stretch again";
    }
    EXPECT_LT(scoreRecordFor("").coins.total - before, stretchCoins + stretchCoins / 2);

    // R on the game-over screen: the bonus run again, from the stretch's start.
    for (int frame = 0; frame < 600 && uiKey() != "QZPScreenGameOver"; ++frame) step(1);
    ASSERT_EQ(uiKey(), "QZPScreenGameOver");
    step(30);
    tap('R');
    untilLive();
    ASSERT_NE(character(), nullptr);
    EXPECT_LT(character()->getPositionX(), flagX - 1000);
}
