// The reset button asks first: a real message box with the general settings'
// reset text appears over the player, and No keeps the stored progress.
#include "desktop/MessageBox.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using shell_player::PlayerProcess;

namespace {

const char* const kStoredCharacter = "<entry key=\"QZP_selectedCharacter\" value=\"3\" />";

} // namespace

TEST(ShellReset, TheResetButtonAsksAndNoKeepsTheProgress)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal", [](const std::string& project) {
        shell_player::setButtonAction(project, "kResetButton");
        // Progress of an earlier run: character 3 selected (a reset selects 0).
        const fs::path folder = fs::path(project).parent_path() / "data-home" / "QZPlayer" / "project";
        fs::create_directories(folder);
        std::ofstream(folder / "UserDefault.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n  " << kStoredCharacter
            << "\n  <entry key=\"QZP_fullscreen\" value=\"false\" />\n</userDefaultRoot>\n";
    });
    // The key goes to the menu, not to the splash before it.
    ASSERT_TRUE(shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());

    ASSERT_TRUE(shell_player::pressKey(window, "f")); // the reset button's key
    const std::string box = shell_player::waitForMessageBox(MessageBox::kQuestionTitle, 60);
    ASSERT_FALSE(box.empty()) << "the reset asked nothing\n" << player.log();
    ASSERT_TRUE(shell_player::pressKey(box, "Escape")); // No
    ASSERT_TRUE(shell_player::waitForMessageBoxGone(MessageBox::kQuestionTitle, 60)) << "the box stayed";

    ASSERT_TRUE(shell_player::pressKey(window, "Escape")); // back: save and leave
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    const std::string progress = shell_player::readFile(player.progressFile());
    EXPECT_NE(progress.find(kStoredCharacter), std::string::npos) << progress;
}
