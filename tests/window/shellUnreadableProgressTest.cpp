// The real player over a progress file that cannot be read: it starts from
// the backup and keeps the file aside as it saves, or, where the file lies in
// the older location it started from, it saves nothing over it and leaves
// with a failure status that says why.
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using shell_player::PlayerProcess;

namespace {

// Reading it from the start fails with an I/O error, for root too: the
// player reads its own memory.
const char* const kFailingFile = "/proc/self/mem";
const char* const kKeptEntry = "<entry key=\"kept\" value=\"from the backup\" />";

std::vector<fs::path> asideNames(const fs::path& file)
{
    std::vector<fs::path> found;
    if (!fs::exists(file.parent_path())) return found;
    const std::string prefix = file.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

} // namespace

TEST(ShellUnreadableProgress, AFileThatCannotBeReadIsKeptAsideOrTheExitSaysTheSaveFailed)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    struct Row {
        const char* name;
        bool older; // the files lie in the older location, none in the game's own place
        int status;
    };
    const Row rows[] = {
        {"the game's own file", false, 0},
        {"the older location's file", true, 1},
    };
    for (const Row& row : rows) {
        fs::path file;
        PlayerProcess player("minimal", [&row, &file](const std::string& project) {
            const fs::path games = fs::path(project).parent_path() / "data-home" / "QZPlayer" / "project";
            const fs::path folder = row.older ? games : games / shell_player::applicationNameOf(project);
            fs::create_directories(folder);
            file = folder / "UserDefault.xml";
            ASSERT_EQ(::symlink(kFailingFile, file.c_str()), 0);
            std::ofstream(folder / "UserDefault.xml.bak")
                << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n  " << kKeptEntry
                << "\n</userDefaultRoot>\n";
        });
        ASSERT_TRUE(shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) << row.name
                                                                                               << player.log();
        const std::string window = shell_player::playerWindow();
        ASSERT_FALSE(window.empty()) << row.name;
        ASSERT_TRUE(shell_player::pressKey(window, "Escape")) << row.name; // back: save and leave
        EXPECT_EQ(player.waitForExit(60), row.status) << row.name << "\n" << player.log();
        const std::string log = player.log();
        const std::string progress = shell_player::readFile(player.progressFile());
        if (row.status == 0) {
            EXPECT_NE(progress.find(kKeptEntry), std::string::npos) << row.name << ": the backup's progress was lost";
            const std::vector<fs::path> aside = asideNames(file);
            EXPECT_EQ(aside.size(), 1u) << row.name << ": the file is not kept aside once\n" << log;
            for (const fs::path& name : aside)
                EXPECT_TRUE(fs::is_symlink(name) && fs::read_symlink(name) == kFailingFile) << row.name;
            continue;
        }
        EXPECT_FALSE(fs::exists(player.progressFile())) << row.name << ": saved over the older location";
        EXPECT_TRUE(fs::is_symlink(file) && fs::read_symlink(file) == kFailingFile) << row.name << ": it was replaced";
        EXPECT_TRUE(asideNames(file).empty()) << row.name;
        EXPECT_NE(log.find("[QZPSettingsController] - save failed: the progress saved before in "), std::string::npos) << log;
        EXPECT_NE(log.find("ERROR! The progress could not be saved"), std::string::npos) << log;
        EXPECT_EQ(log.find("[QZPSettingsController] - save complete"), std::string::npos) << log;
    }
}
