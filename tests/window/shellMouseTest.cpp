// The mouse is the one finger of the real player: a click on the minimal
// project's Quit button (in the middle of the design area, so in the middle
// of the centred window) leaves the program after saving progress.
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using shell_player::commandOutput;
using shell_player::PlayerProcess;

TEST(ShellMouse, AClickOnTheQuitButtonSavesAndLeaves)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal");
    // The click goes to the menu, not to the splash before it.
    ASSERT_TRUE(shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) << player.log();

    const std::string window = commandOutput("xdotool search --name '^Player$' | head -1");
    ASSERT_FALSE(window.empty());
    const std::string id = window.substr(0, window.find('\n'));
    // The window is 1152 x 648 at (384, 216) on the 1920 x 1080 screen: its middle is (960, 540).
    // No --sync: the pointer may stand there already, and xdotool would wait for a move that never comes;
    // the X server takes the move and the click in order anyway.
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " && xdotool mousemove 960 540 click 1").c_str()), 0);
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    EXPECT_TRUE(std::filesystem::exists(player.progressFile()));
}
