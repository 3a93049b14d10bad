// The real player in a small project under the X server: the splash loads
// the project, the first UI screen opens, Escape reaches it through OIS and
// leaves the program after saving progress; a project without general
// settings is refused in an error box.
#include "desktop/MessageBox.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using shell_player::commandOutput;
using shell_player::PlayerProcess;

TEST(ShellStart, LoadsOpensTheFirstScreenAndLeavesWithEscape)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal");
    // Escape goes to the first screen, not to the splash before it.
    ASSERT_TRUE(shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) << player.log();
    const std::string log = player.log();
    EXPECT_NE(log.find("loading screens"), std::string::npos);
    EXPECT_NE(log.find("[QZPAppDelegate] game loading: start"), std::string::npos);
    EXPECT_NE(log.find("End loading XML"), std::string::npos);
    EXPECT_EQ(log.find("ERROR! Failed to find ScreenScene attached to Start scene"), std::string::npos);

    // The stored mode is windowed: 60 % of the 1920 x 1080 screen, centred.
    const std::string window = commandOutput("xdotool search --name '^Player$' | head -1");
    ASSERT_FALSE(window.empty());
    const std::string id = window.substr(0, window.find('\n'));
    const std::string geometry = commandOutput("xdotool getwindowgeometry --shell " + id);
    EXPECT_NE(geometry.find("WIDTH=1152"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=648"), std::string::npos) << geometry;

    // The icon drawn in code reaches the window: 32 x 32 pixels.
    const std::string icon = commandOutput("xprop -id " + id + " _NET_WM_ICON");
    EXPECT_NE(icon.find("Icon (32 x 32):"), std::string::npos) << icon.substr(0, 200);

    // Escape: OIS -> keypad back -> the menu's back with nothing to pop -> save and end.
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " && xdotool key Escape").c_str()), 0);
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    const std::string after = player.log();
    EXPECT_NE(after.find(" KeyPressed {1, Escape}"), std::string::npos);
    EXPECT_NE(after.find("[QZPScreenUi] keyBackClicked"), std::string::npos);
    EXPECT_TRUE(fs::exists(player.progressFile()));
}

TEST(ShellStart, ProjectWithoutGeneralSettingsExitsWithAnError)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("damaged/no_settings");
    const std::string box = shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60);
    ASSERT_FALSE(box.empty()) << "no error box\n" << player.log();
    ASSERT_TRUE(shell_player::pressKey(box, "Return"));
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
    EXPECT_NE(player.log().find("ERROR! No general settings"), std::string::npos);
}
