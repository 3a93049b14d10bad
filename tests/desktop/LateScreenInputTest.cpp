// A screen shown only once its pictures are up, the one before staying on
// show meanwhile (see LateScreenFixture.h), played with the keyboard, the
// mouse and a gamepad as the desktop routes them: a press held across the
// switch and let go after it, or while the next screen waits, acts on
// nothing that is gone and moves no screen the player did not ask for; a
// press made while the field waits leaves no move held; Escape then
// neither quits nor leaves the game paused twice.
#include "screens/ScreenModelAccess.h"
#include "tests/desktop/LateScreenFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace late_screen;

namespace {

class LateScreenInput : public LateScreenTest {};

const std::string kMenu = "QZPScreenMainMenu";
const std::string kDarkMenu = "QZPScreenMainMenuDark";

// When a press held across the switch is let go: once the new screen shows,
// or while it still waits for its pictures (the screen before on show).
enum class LetGo { OnceItShows, WhileItWaits };

void PrintTo(LetGo when, std::ostream* out) { *out << (when == LetGo::OnceItShows ? "OnceItShows" : "WhileItWaits"); }

std::string letGoName(const ::testing::TestParamInfo<LetGo>& info)
{
    return info.param == LetGo::OnceItShows ? "OnceItShows" : "WhileItWaits";
}

class KeyLetGo : public LateScreenTest, public ::testing::WithParamInterface<LetGo> {};
class MouseLetGo : public LateScreenTest, public ::testing::WithParamInterface<LetGo> {};

} // namespace

// Space holds PLAY down; LIGHTS is clicked, and its menu waits for its
// pictures; Space is let go. PLAY's screen is on its way out (the player
// chose LIGHTS): its release starts no game, and the menu with the lights
// out shows and stays.
TEST_P(KeyLetGo, AButtonHeldByAKeyAcrossTheSwitchStartsNothingWhenLetGo)
{
    ASSERT_TRUE(startAtMenu());
    press(kOisSpace);
    ASSERT_TRUE(click("Lights"));
    EXPECT_TRUE(waiting()) << "the menu with the lights out had its pictures: nothing to wait for";
    if (GetParam() == LetGo::OnceItShows) untilShown();
    release(kOisSpace);
    untilShown();
    frames(60);
    EXPECT_EQ(uiKey(), kDarkMenu);
    EXPECT_EQ(field(), nullptr) << "a game began from the released PLAY";
    auto* shown = dynamic_cast<QZPScreen*>(engine::CCDirector::sharedDirector()->getRunningScene()->getChildByTag(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ScreenModelAccess::keyOf(shown->model()), kDarkMenu);
}

INSTANTIATE_TEST_SUITE_P(LateScreenInput, KeyLetGo, ::testing::Values(LetGo::OnceItShows, LetGo::WhileItWaits),
                         letGoName);

// The mouse holds the music switch down; Space starts a game, whose field
// waits for its pictures; the mouse is let go. The switch's screen is on its
// way out: the music stays as it was, and the field shows.
TEST_P(MouseLetGo, AButtonHeldByTheMouseAcrossTheSwitchDoesNothingWhenLetGo)
{
    ASSERT_TRUE(startAtMenu());
    const bool mutedBefore = QZPSettingsController::shared()->isMusicMuted();
    ASSERT_TRUE(mouseDown("Music"));
    press(kOisSpace);
    release(kOisSpace);
    EXPECT_TRUE(waiting()) << "the field had its pictures: nothing to wait for";
    if (GetParam() == LetGo::OnceItShows) untilShown();
    mouseUp();
    untilShown();
    frames(30);
    EXPECT_TRUE(fieldOnShow());
    EXPECT_EQ(QZPSettingsController::shared()->isMusicMuted(), mutedBefore) << "the music switch was toggled";
}

INSTANTIATE_TEST_SUITE_P(LateScreenInput, MouseLetGo, ::testing::Values(LetGo::OnceItShows, LetGo::WhileItWaits),
                         letGoName);

// Right held from the menu, PLAY clicked: the field waits, then shows; Right
// let go on it leaves the runner unpushed, as does a gamepad's right pressed
// while the field waits and let go after.
TEST_F(LateScreenInput, MovesHeldAcrossTheSwitchLeaveTheRunnerUnpushedOnceLetGo)
{
    ASSERT_TRUE(startAtMenu());
    press(kOisRight);
    ASSERT_TRUE(click("Play"));
    pad.buttonPressed(kPadRight);
    frame();
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_NE(character(), nullptr);
    frames(10);
    release(kOisRight);
    pad.buttonReleased(kPadRight);
    frames(10);
    EXPECT_EQ(push(), 0.0f) << "a move goes on after every key and button was let go";
}

// Keys pressed while the field waits and let go once it shows: Right leaves
// no push behind, Escape leaves the game either running or paused once (its
// release pauses nothing), and the next Escape press toggles the pause.
TEST_F(LateScreenInput, KeysPressedWhileTheFieldWaitsLeaveNothingHeldOnceLetGo)
{
    ASSERT_TRUE(startAtMenu());
    ASSERT_TRUE(click("Play"));
    press(kOisRight);
    press(kOisEscape);
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_TRUE(fieldOnShow());
    release(kOisRight);
    release(kOisEscape);
    frames(10);
    const std::string after = uiKey();
    EXPECT_TRUE(after == "QZPScreenHud" || after == "QZPScreenPause") << after;
    if (after == "QZPScreenPause") {
        press(kOisEscape);
        release(kOisEscape);
        frames(10);
    }
    EXPECT_EQ(uiKey(), "QZPScreenHud");
    ASSERT_NE(character(), nullptr);
    EXPECT_EQ(push(), 0.0f);
    press(kOisEscape);
    release(kOisEscape);
    frames(10);
    EXPECT_EQ(uiKey(), "QZPScreenPause") << "Escape no longer pauses";
}

// LIGHTS held down with the mouse and Space pressed: the field waits; the
// mouse is let go then. Whichever screen that leads to, once it settles the
// game still plays: a menu starts a field with Space, and Right pushes its
// runner until it is let go (a field built and dropped unseen left no hub or
// field services of its own behind).
TEST_F(LateScreenInput, AfterAScreenAskedForWhileAnotherWaitsTheGameStillPlays)
{
    ASSERT_TRUE(startAtMenu());
    ASSERT_TRUE(mouseDown("Lights"));
    press(kOisSpace);
    release(kOisSpace);
    mouseUp();
    untilShown();
    frames(30);
    if (!fieldOnShow()) {
        press(kOisSpace);
        release(kOisSpace);
        untilShown();
    }
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_TRUE(fieldOnShow());
    ASSERT_NE(character(), nullptr);
    press(kOisRight);
    frames(5);
    EXPECT_GT(push(), 0.5f) << "Right does not push the runner";
    release(kOisRight);
    frames(5);
    EXPECT_EQ(push(), 0.0f);
}

// Menu, field, pause, menu and field again, each as soon as it can be asked
// for: every screen shows in its turn, the second field plays, Escape pauses it.
TEST_F(LateScreenInput, MenuFieldPauseMenuFieldInQuickSuccession)
{
    ASSERT_TRUE(startAtMenu());
    press(kOisSpace);
    release(kOisSpace);
    press(kOisEscape); // while the field waits, or on it
    release(kOisEscape);
    untilShown();
    frames(2);
    ASSERT_TRUE(fieldOnShow());
    if (uiKey() != "QZPScreenPause") {
        press(kOisEscape);
        release(kOisEscape);
    }
    ASSERT_EQ(uiKey(), "QZPScreenPause");
    press(kOisM);
    release(kOisM);
    untilShown();
    EXPECT_EQ(uiKey(), kMenu);
    EXPECT_EQ(field(), nullptr);
    press(kOisSpace);
    release(kOisSpace);
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_TRUE(fieldOnShow());
    ASSERT_NE(character(), nullptr);
    press(kOisRight);
    frames(5);
    EXPECT_GT(push(), 0.5f);
    release(kOisRight);
    press(kOisEscape);
    release(kOisEscape);
    EXPECT_EQ(uiKey(), "QZPScreenPause");
}

// The gamepad's stick pushed right right after PLAY and kept there: once the
// field shows and its runner runs, the stick pushes it (a stick held still
// sends nothing more).
TEST_F(LateScreenInput, TheStickHeldFromRightAfterPlayPushesTheRunnerOnceItRuns)
{
    ASSERT_TRUE(startAtMenu());
    ASSERT_TRUE(click("Play"));
    pad.axisMoved(32767, kStickX);
    frame();
    untilShown();
    for (int f = 0; f < 240 && !character(); ++f) frame();
    ASSERT_NE(character(), nullptr);
    frames(5);
    EXPECT_GT(push(), 0.5f) << "the stick held to the right does not push the runner";
}
