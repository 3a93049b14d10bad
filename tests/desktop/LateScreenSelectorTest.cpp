// The menu's character selector while the field waits for its pictures, the
// menu still on show (see LateScreenFixture.h): a touch the mouse began on
// the selector before PLAY, let go or dragged while the field waits, acts
// there no more, as for the menu's buttons; the selection stays the one the
// game was started with.
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPAnimationObject.h"
#include "screens/ui/QZPObjectCharacterSelector.h"
#include "services/QZPSettingsController.h"
#include "tests/desktop/LateScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace late_screen;

namespace {

constexpr int kRunner = 0;
constexpr int kRobot = 1;

class LateScreenSelector : public LateScreenTest {
protected:
    static QZPObjectCharacterSelector* selector()
    {
        return dynamic_cast<QZPObjectCharacterSelector*>(objectOnShow("Character Selector"));
    }

    // Where the window shows the Robot's icon, beside the Runner in the
    // selector's middle (in the coordinates the mouse takes).
    static bool robotOnScreen(engine::CCPoint* at)
    {
        QZPObjectCharacterSelector* s = selector();
        if (!s || s->items().size() <= static_cast<size_t>(kRobot)) return false;
        const QZPObjectCharacterSelector::Item& robot = s->items()[kRobot];
        engine::CCNode* icon = robot.regularIcon ? robot.regularIcon : robot.lockedIcon;
        if (!icon) return false;
        const engine::CCPoint world = s->convertToWorldSpace(icon->getPosition());
        *at = engine::CCDirector::sharedDirector()->convertToUI(world);
        return true;
    }

    // The mouse goes down on the Robot's icon (where it is put in `robot`),
    // and Space starts a game: true once its field waits for its pictures.
    bool holdTheRobotAndPlay(engine::CCPoint* robot)
    {
        if (!robotOnScreen(robot)) return false;
        mouse.press(robot->x, robot->y);
        frame();
        press(kOisSpace);
        release(kOisSpace);
        return waiting();
    }
};

} // namespace

// The Robot unlocked, the Runner selected and in the middle. The mouse goes
// down on the Robot's icon; Space starts a game, whose field waits; the
// mouse is let go there. The tap picks nothing on the menu on its way out:
// the Runner stays in the middle and selected, and the game plays it.
TEST_F(LateScreenSelector, ATapLetGoWhileTheFieldWaitsPicksNoCharacter)
{
    ASSERT_TRUE(startAtMenu());
    QZPSettingsController::shared()->unlockCharacter(kRobot);
    ASSERT_NE(selector(), nullptr);
    ASSERT_EQ(selector()->currentIndex(), kRunner);
    ASSERT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner);
    engine::CCPoint robot;
    ASSERT_TRUE(holdTheRobotAndPlay(&robot)) << "no Robot to hold, or the field had its pictures";
    mouse.release(robot.x, robot.y);
    frame();
    QZPObjectCharacterSelector* s = selector();
    ASSERT_NE(s, nullptr) << "the menu is no longer on show while the field waits";
    EXPECT_EQ(s->currentIndex(), kRunner) << "the menu on its way out took the tap";
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner)
        << "the tap selected another character than the game was started with";
    untilShown();
    EXPECT_TRUE(fieldOnShow());
    for (int f = 0; f < 240 && !character(); ++f) frame();
    const auto* plays = dynamic_cast<const QZPObjectAssetCharacter*>(character());
    ASSERT_NE(plays, nullptr);
    const std::vector<QZModel*> kinds = QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter");
    ASSERT_GT(kinds.size(), static_cast<size_t>(kRobot));
    EXPECT_EQ(plays->characterModel()->asset(), kinds[kRunner]) << "the game started with the Runner plays another";
}

// The same with a drag: the mouse goes down on the selector, Space starts a
// game, and the mouse is dragged across the selector while the field waits:
// the selector does not scroll.
TEST_F(LateScreenSelector, ADragWhileTheFieldWaitsScrollsNothing)
{
    ASSERT_TRUE(startAtMenu());
    engine::CCPoint robot;
    ASSERT_TRUE(holdTheRobotAndPlay(&robot)) << "no Robot to hold, or the field had its pictures";
    const float target = selector()->scrollTarget();
    for (int i = 1; i <= 10; ++i) {
        mouse.drag(robot.x - 20.0f * static_cast<float>(i), robot.y);
        frame();
    }
    QZPObjectCharacterSelector* s = selector();
    ASSERT_NE(s, nullptr) << "the menu is no longer on show while the field waits";
    EXPECT_FALSE(s->isDragging()) << "the menu on its way out follows the drag";
    EXPECT_EQ(s->scrollTarget(), target) << "the menu on its way out scrolls";
    mouse.release(robot.x - 200, robot.y);
    frame();
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner);
    untilShown();
    EXPECT_TRUE(fieldOnShow());
}

// The menu built unseen while the splash still shows (its selector made and
// laid out then, no screen waiting for its pictures, so the mouse's presses
// go through): the mouse taps where the menu will show the unlocked Robot.
// The tap is on the splash: the menu that shows has the Runner in the middle
// and selected.
TEST_F(LateScreenSelector, ATapOnTheSplashWhileTheMenuIsBuiltUnseenPicksNoCharacter)
{
    ASSERT_TRUE(useDemoWithSheetsOf(1024));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    engine::CCScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    int taps = 0;
    for (int f = 0; f < 5000 && director->getRunningScene() == splash; ++f) {
        frame();
        if (director->getRunningScene() != splash || navigator->heldScene() == splash || taps > 0) continue;
        auto* menu = dynamic_cast<QZPScreen*>(navigator->heldScene()->getChildByTag(0));
        ASSERT_NE(menu, nullptr);
        QZPObjectCharacterSelector* unseen = nullptr;
        for (const auto& entry : menu->objects())
            if (entry.first->name() == "Character Selector")
                unseen = dynamic_cast<QZPObjectCharacterSelector*>(entry.second);
        ASSERT_NE(unseen, nullptr);
        ASSERT_GT(unseen->items().size(), static_cast<size_t>(kRobot));
        QZPSettingsController::shared()->unlockCharacter(kRobot);
        const QZPObjectCharacterSelector::Item& item = unseen->items()[kRobot];
        engine::CCNode* icon = item.regularIcon ? item.regularIcon : item.lockedIcon;
        ASSERT_NE(icon, nullptr);
        const engine::CCPoint at = director->convertToUI(unseen->convertToWorldSpace(icon->getPosition()));
        ++taps;
        mouse.press(at.x, at.y);
        mouse.release(at.x, at.y);
    }
    ASSERT_EQ(taps, 1) << "the menu was never built unseen";
    ASSERT_NE(director->getRunningScene(), splash);
    frame();
    QZPObjectCharacterSelector* s = selector();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->currentIndex(), kRunner) << "the menu built unseen took the tap on the splash";
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner);
}

// The mouse drags the selector a little left from the Runner in the middle
// (at a flick's speed) and, still held, Space starts a game, whose field
// waits while the menu plays on. The drag is taken away from the menu on
// its way out: the Runner stays in the middle and selected, and the game
// plays it.
TEST_F(LateScreenSelector, ADragHeldAsAGameStartsSelectsNoOtherCharacter)
{
    ASSERT_TRUE(startAtMenu());
    QZPSettingsController::shared()->unlockCharacter(kRobot);
    QZPObjectCharacterSelector* s = selector();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->currentIndex(), kRunner);
    const engine::CCPoint middle =
        engine::CCDirector::sharedDirector()->convertToUI(s->convertToWorldSpace(engine::CCPoint(0, 0)));
    mouse.press(middle.x, middle.y);
    frame();
    mouse.drag(middle.x - 60, middle.y);
    frame();
    ASSERT_TRUE(s->isDragging()) << "the mouse does not drag the selector";
    press(kOisSpace);
    release(kOisSpace);
    ASSERT_TRUE(waiting()) << "the field had its pictures";
    for (int f = 0; f < 30 && waiting(); ++f) frame();
    if (selector()) {
        EXPECT_EQ(selector()->currentIndex(), kRunner) << "the menu on its way out glided on to another character";
    }
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner)
        << "the drag taken away selected another character than the game was started with";
    mouse.release(middle.x - 60, middle.y);
    untilShown();
    EXPECT_TRUE(fieldOnShow());
    EXPECT_EQ(QZPSettingsController::shared()->selectedCharacter(), kRunner);
}
