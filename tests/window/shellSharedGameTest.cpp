// The real player started by another user on a game shared with others who
// may search its folders but not list them (every folder 0711, every file
// 0644), in the game's folder or given it as the argument: the start-up
// check lets the start go on, and the player reads the game as the reads
// below it do. Without a display the start then ends at the window, which is
// as far as this test follows it.
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The player's exit status and its log, run as user 65534 in `folder` with
// `arguments`, without a display.
struct Ended {
    int status = -1;
    std::string log;
};

Ended runAsAnotherUser(const std::string& folder, const std::vector<std::string>& arguments,
                     const testing_support::TempDir& dir)
{
    Ended run;
    const std::string logFile = dir.file("player.log");
    std::vector<char*> argv{const_cast<char*>(QZ_PLAYER_BIN)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::unsetenv("DISPLAY");
        ::setenv("XDG_DATA_HOME", dir.file("data-home").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execv(QZ_PLAYER_BIN, argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.log = shell_player::readFile(logFile);
    return run;
}

} // namespace

TEST(ShellSharedGame, AnotherUserStartsAGameWhoseFoldersTheyMaySearchButNotList)
{
    struct Case {
        const char* name;
        bool inGame; // started in the game's folder, else given it as the argument
    };
    for (const Case& c : {Case{"in the game's folder", true}, Case{"the game folder as the argument", false}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string game = dir.file("game");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/minimal", game, fs::copy_options::recursive);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game))
            ASSERT_EQ(::chmod(entry.path().c_str(), entry.is_directory() ? 0711 : 0644), 0);
        ASSERT_EQ(::chmod(game.c_str(), 0711), 0);
        // The other user writes the log and keeps progress beside the game.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        const Ended run = c.inGame ? runAsAnotherUser(game, {}, dir) : runAsAnotherUser(dir.path(), {"game"}, dir);
        EXPECT_EQ(run.log.find("Cannot read the game's data folder"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("No general settings"), std::string::npos) << run.log;
        // Past the check: the general settings were read, and the window is the next step.
        EXPECT_NE(run.log.find("load data(0) for class from file: data/QZModelGeneralSettings.0.attributes.xml"),
                  std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find("ERROR! The window could not be opened"), std::string::npos) << run.log;
        EXPECT_EQ(run.status, 1) << run.log;
    }
}
