// How the real player starts, or refuses to: the combined file form, the game
// folder as its argument, --help and unknown options, a folder without data/,
// a folder argument that cannot be entered, a data/ leading outside the game
// folder, and a project whose first screen cannot be opened (each an error
// box on the desktop with the reason the terminal gives, then a failure
// status); a box goes with a player ended by SIGTERM.
#include "desktop/CommandLine.h"
#include "desktop/MessageBox.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using shell_player::PlayerProcess;

TEST(ShellStartup, ACombinedProjectStarts)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("combined");
    ASSERT_TRUE(player.waitForLog("loading screens", 120)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(shell_player::pressKey(window, "Escape"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
}

TEST(ShellStartup, TheGameFolderArgumentPlaysAsIfStartedThere)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    // Started in the folder above the game, given the game's folder: the same
    // game and the same progress file as when started in it.
    PlayerProcess player("minimal", {}, {{"project"}, false});
    ASSERT_TRUE(player.waitForLog("loading screens", 120)) << player.log();
    EXPECT_EQ(player.log().find("ERROR!"), std::string::npos) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(shell_player::pressKey(window, "Escape"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    EXPECT_TRUE(fs::exists(player.progressFile())) << player.progressFile();
}

TEST(ShellStartup, HelpPrintsTheUsageAndOtherArgumentsAreRefused)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    for (const Case& c : {Case{{"--help"}, 0}, Case{{"-h"}, 0}, Case{{"--fullscreen"}, 2}, Case{{"a", "b"}, 2}}) {
        PlayerProcess player("minimal", {}, {c.arguments, true});
        EXPECT_EQ(player.waitForExit(60), c.status) << c.arguments[0] << "\n" << player.log();
        EXPECT_NE(player.log().find(CommandLine::kUsage), std::string::npos) << player.log();
    }
}

TEST(ShellStartup, AFolderWithoutDataIsNamedInFullInABoxAndOnTheTerminal)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    // Started one folder too high, without the argument (as from a file
    // manager): the reason shows in a box as well as on the terminal.
    PlayerProcess player("minimal", {}, {{}, false});
    const std::string box = shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60);
    ASSERT_FALSE(box.empty()) << "no error box\n" << player.log();
    EXPECT_EQ(player.waitForExit(1), -1) << "the player waits for the box to be closed";
    ASSERT_TRUE(shell_player::pressKey(box, "Return"));
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
    const std::string above = fs::canonical(fs::path(player.project()).parent_path()).string();
    EXPECT_NE(player.log().find("there is no data/ folder in \"" + above + "\""), std::string::npos)
        << player.log();
}

TEST(ShellStartup, AFolderArgumentThatCannotBeEnteredIsToldInABoxAndOnTheTerminal)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    struct Case {
        const char* argument; // from the folder above the game's
        const char* reason;
    };
    for (const Case& c : {Case{"nowhere", "No such file or directory"},
                          Case{"project/data/QZModelGeneralSettings.0.attributes.xml", "Not a directory"}}) {
        SCOPED_TRACE(c.argument);
        PlayerProcess player("minimal", {}, {{c.argument}, false});
        const std::string box = shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60);
        ASSERT_FALSE(box.empty()) << "no error box\n" << player.log();
        ASSERT_TRUE(shell_player::pressKey(box, "Return"));
        EXPECT_EQ(player.waitForExit(60), 1) << player.log();
        EXPECT_NE(player.log().find(std::string("ERROR! Cannot enter the game folder")), std::string::npos)
            << player.log();
        EXPECT_NE(player.log().find(c.reason), std::string::npos) << player.log();
    }
}

TEST(ShellStartup, ADataFolderLeadingOutsideIsRefusedForThatReason)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    // The game's data/ moved beside the game, a link to it in its place.
    PlayerProcess player("minimal", [](const std::string& project) {
        const std::string elsewhere = fs::path(project).parent_path().string() + "/elsewhere";
        fs::rename(project + "/data", elsewhere);
        fs::create_symlink(elsewhere, project + "/data");
    });
    const std::string box = shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60);
    ASSERT_FALSE(box.empty()) << "no error box\n" << player.log();
    ASSERT_TRUE(shell_player::pressKey(box, "Return"));
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
    const std::string log = player.log();
    EXPECT_NE(log.find("ERROR! The game's data folder"), std::string::npos) << log;
    EXPECT_NE(log.find("leads outside the game folder"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not there"), std::string::npos) << log;
    EXPECT_EQ(log.find("Start the player in the game's folder"), std::string::npos) << log;
}

TEST(ShellStartup, TheStartBoxGoesWithThePlayerEndedBySigterm)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    const shell_player::AdoptingOrphans adopting;
    PlayerProcess player("minimal", {}, {{}, false}); // no data/ here: refused with a box
    const std::string box = shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60);
    ASSERT_FALSE(box.empty()) << "no error box\n" << player.log();
    // SDL shows the box from a child of the player.
    const std::vector<pid_t> boxes = shell_player::childrenOf(player.pid());
    ASSERT_EQ(boxes.size(), 1u) << "the box is not a child process of the player";

    ASSERT_EQ(::kill(player.pid(), SIGTERM), 0);
    EXPECT_EQ(player.waitForExit(60), 128 + SIGTERM) << player.log();
    EXPECT_TRUE(shell_player::orphanEnds(boxes[0], 30)) << "the box's process outlived the player";
    EXPECT_TRUE(shell_player::waitForMessageBoxGone(MessageBox::kErrorTitle, 10)) << "the box is still shown";
}

TEST(ShellStartup, WithoutADisplayTheReasonIsOnTheTerminalAlone)
{
    // The player inherits the environment without DISPLAY: no box can be shown.
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    PlayerProcess player("minimal", {}, {{}, false});
    if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
    EXPECT_NE(player.log().find("there is no data/ folder in"), std::string::npos) << player.log();
    EXPECT_NE(player.log().find("[MessageBox] cannot show"), std::string::npos) << player.log();
}

TEST(ShellStartup, AFirstScreenThatCannotOpenIsShownInABoxAndFails)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    // Without its UI node the start node's "Load" leads nowhere.
    PlayerProcess player("minimal", [](const std::string& project) {
        fs::remove(project + "/data/QZNodeUI.0.attributes.xml");
        fs::remove(project + "/data/QZNodeUI.0.connections.xml");
    });
    ASSERT_TRUE(player.waitForLog("ERROR! Failed to find ScreenScene attached to Start scene", 120)) << player.log();
    const std::string box = shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60);
    ASSERT_FALSE(box.empty()) << "no error box\n" << player.log();
    EXPECT_EQ(player.waitForExit(1), -1) << "the player waits for the box to be closed";
    ASSERT_TRUE(shell_player::pressKey(box, "Return"));
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
}
