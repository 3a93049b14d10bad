// The demo's BONUS RUN as a player meets it: once paid for, it starts a run
// of its own, the field beginning with the "Bonus" section (which no game
// picks by distance), the runner in it picking up its coins; Play then
// starts the usual game from the first section again.

#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <string>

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
