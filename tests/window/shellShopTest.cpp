// The demo's main menu in the real player, driven by the mouse: a tap on
// the locked character of the selector centres it, its unlock badge buys it
// with the stored coins, and the bonus-run lock button is bought the same
// way. Every purchase is saved at once.
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using shell_player::PlayerProcess;

namespace {

// Clicks a point of the 1136 x 640 design area. The window is 1152 x 648 at
// (384, 216) on the 1920 x 1080 screen; design y grows upward.
bool clickDesignPoint(const std::string& window, float x, float y)
{
    const float scale = 1152.0f / 1136.0f;
    const int sx = 384 + static_cast<int>(x * scale + 0.5f);
    const int sy = 216 + static_cast<int>((640 - y) * scale + 0.5f);
    const std::string command = "xdotool windowfocus --sync " + window + " && xdotool mousemove --sync " +
                                std::to_string(sx) + " " + std::to_string(sy) + " click 1";
    return std::system(command.c_str()) == 0;
}

// Waits until the saved progress holds every text.
bool waitForProgress(const PlayerProcess& player, std::initializer_list<std::string> texts, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        const std::string saved = shell_player::readFile(player.progressFile());
        bool all = true;
        for (const std::string& text : texts) all = all && saved.find(text) != std::string::npos;
        if (all) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(ShellShop, TheMouseBuysALockedCharacterAndALockedButtonWithCoins)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("../../demo", shell_player::storeCoins);
    ASSERT_TRUE(player.waitForLog("[QZPScreenMainMenu] banner:", 120)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the menu's opening animation

    // The selector stands at (568, 380), its items 220 apart: the robot is next on the right.
    ASSERT_TRUE(clickDesignPoint(window, 788, 380));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Its unlock badge, 150 below the centre, takes 25 of the 40 coins.
    ASSERT_TRUE(clickDesignPoint(window, 568, 230));
    EXPECT_TRUE(waitForProgress(player,
                                {"key=\"QZP_Character_1\" value=\"1:1\"", "key=\"QZP_selectedCharacter\" value=\"1\"",
                                 ":0 0 0 0 0 0 40 15 0\""},
                                30))
        << player.log();

    // The bonus-run button, locked behind 10 coins, opens for the rest.
    ASSERT_TRUE(clickDesignPoint(window, 1010, 200));
    EXPECT_TRUE(waitForProgress(player, {"key=\"QZP_LockStates\" value=\"Bonus:0\"", ":0 0 0 0 0 0 40 5 0\""}, 30))
        << player.log();

    ASSERT_TRUE(shell_player::pressKey(window, "Escape"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    EXPECT_EQ(player.log().find("not enought coins"), std::string::npos);
}
