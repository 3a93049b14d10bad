// The real player in a small project under the X server: the splash loads
// the project, the first UI screen opens, Escape reaches it through OIS and
// leaves the program after saving progress.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

// The player running in a copy of a fixture project, its log in a file.
class PlayerProcess {
public:
    explicit PlayerProcess(const std::string& fixture)
    {
        m_project = m_dir.file("project");
        fs::copy(std::string(QZ_FIXTURES_DIR) + "/" + fixture, m_project, fs::copy_options::recursive);
        m_log = m_dir.file("player.log");
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            if (chdir(m_project.c_str()) != 0) _exit(126);
            setenv("XDG_DATA_HOME", m_dir.file("data-home").c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(QZ_PLAYER_BIN, QZ_PLAYER_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    ~PlayerProcess()
    {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    std::string log() const { return readFile(m_log); }

    // Waits for a log text; false when the player exits first or it never comes.
    bool waitForLog(const std::string& text, int seconds)
    {
        for (int i = 0; i < seconds * 10; ++i) {
            if (log().find(text) != std::string::npos) return true;
            if (exited()) return log().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Waits for the exit; the exit status, or -1 when it keeps running.
    int waitForExit(int seconds)
    {
        for (int i = 0; i < seconds * 10 && !exited(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!m_exited) return -1;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
    }

    std::string progressFile() const { return m_dir.file("data-home") + "/QZPlayer/project/UserDefault.xml"; }

private:
    bool exited()
    {
        if (!m_exited && waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_exited = true;
        return m_exited;
    }

    testing_support::TempDir m_dir;
    std::string m_project;
    std::string m_log;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_exited = false;
};

} // namespace

TEST(ShellStart, LoadsOpensTheFirstScreenAndLeavesWithEscape)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal");
    ASSERT_TRUE(player.waitForLog("loading screens", 120)) << player.log();
    const std::string log = player.log();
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
    PlayerProcess player("damaged/no_settings");
    EXPECT_EQ(player.waitForExit(60), 1) << player.log();
    EXPECT_NE(player.log().find("ERROR! No general settings"), std::string::npos);
}
