// The real player whose progress cannot be written: it says why and leaves
// with a failure status instead of reporting a completed save.
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using shell_player::commandOutput;
using shell_player::PlayerProcess;

TEST(ShellSaveFailure, AFailedSaveOnExitGivesAFailureStatus)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal", [](const std::string& project) {
        // The game's progress folder is a file: nothing can be saved below it.
        const fs::path games = fs::path(project).parent_path() / "data-home" / "QZPlayer";
        fs::create_directories(games);
        std::ofstream(games / "project") << "not a folder";
    });
    ASSERT_TRUE(player.waitForLog("loading screens", 120)) << player.log();
    const std::string window = commandOutput("xdotool search --name '^Player$' | head -1");
    ASSERT_FALSE(window.empty());
    const std::string id = window.substr(0, window.find('\n'));
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " && xdotool key Escape").c_str()), 0);
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
    const std::string log = player.log();
    EXPECT_NE(log.find("[QZPSettingsController] - save failed: Not a directory"), std::string::npos) << log;
    EXPECT_EQ(log.find("[QZPSettingsController] - save complete"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR! The progress could not be saved"), std::string::npos) << log;
}
