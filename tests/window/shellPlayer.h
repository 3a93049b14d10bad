#pragma once

// The real player started in a copy of a fixture project, for the window
// tests of the shell: its log, its exit status and its saved progress.
#include "tests/support/TempDir.h"
#include "tests/window/WindowCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell_player {

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

// The game's "Application Name" in the project at `project` (its progress
// folder's name).
inline std::string applicationNameOf(const std::string& project)
{
    const std::string settings = readFile(project + "/data/QZModelGeneralSettings.0.attributes.xml");
    const size_t key = settings.find("<key>Application Name</key>");
    const size_t start = settings.find("<string>", key);
    if (key == std::string::npos || start == std::string::npos) return "Untitled";
    const size_t end = settings.find("</string>", start);
    return settings.substr(start + 8, end - start - 8);
}

// How the player is started: its arguments, and whether in the project's
// folder (else in the folder above it).
struct Launch {
    std::vector<std::string> arguments;
    bool inProject = true;
};

// The player running in a copy of a fixture project, its log in a file.
class PlayerProcess {
public:
    // prepare, when given, may change the copied project before the start.
    explicit PlayerProcess(const std::string& fixture,
                           const std::function<void(const std::string& project)>& prepare = {},
                           const Launch& launch = Launch())
    {
        m_project = m_dir.file("project");
        std::filesystem::copy(std::string(QZ_FIXTURES_DIR) + "/" + fixture, m_project,
                              std::filesystem::copy_options::recursive);
        if (prepare) prepare(m_project);
        m_log = m_dir.file("player.log");
        std::vector<char*> argv{const_cast<char*>(QZ_PLAYER_BIN)};
        for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const std::string folder = launch.inProject ? m_project : m_dir.path();
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            if (chdir(folder.c_str()) != 0) _exit(126);
            setenv("XDG_DATA_HOME", m_dir.file("data-home").c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execv(QZ_PLAYER_BIN, argv.data());
            _exit(127);
        }
    }

    const std::string& project() const { return m_project; }
    pid_t pid() const { return m_pid; }

    ~PlayerProcess()
    {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    std::string log() const { return readFile(m_log); }

    bool running() { return !exited(); }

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

    // Under the project's folder name and the game's own name.
    std::string progressFile() const
    {
        return m_dir.file("data-home") + "/QZPlayer/project/" + applicationName() + "/UserDefault.xml";
    }
    std::string applicationName() const { return applicationNameOf(m_project); }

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

// How often the text stands in the log.
inline int countOf(const std::string& log, const std::string& text)
{
    int found = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
    return found;
}

// Waits until the player's log holds `text` at least `count` times; false
// when it does not within `seconds` or the player ends first.
inline bool waitForCount(PlayerProcess& player, const std::string& text, int count, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (countOf(player.log(), text) >= count) return true;
        if (!player.running()) return countOf(player.log(), text) >= count;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The line a screen writes to the log as it becomes the running scene's (its
// ads line, written also when it shows none). From that frame on, keys and
// clicks reach its buttons; "loading screens" comes a few frames earlier,
// while the splash still runs.
inline std::string screenShownLine(const std::string& screenKey)
{
    return "[" + screenKey + "] banner: ";
}

// Waits until the screen with this key has been shown `times` times; false
// when that does not happen within `seconds` or the player ends first.
inline bool waitForScreen(PlayerProcess& player, const std::string& screenKey, int times, int seconds)
{
    return waitForCount(player, screenShownLine(screenKey), times, seconds);
}

// The key of the minimal project's one screen, the first after its splash.
inline const std::string kMinimalMenu = "QZPScreenMenu";

// Gives the project's one button another action and the F key (editor code 0x46).
inline void setButtonAction(const std::string& project, const std::string& action)
{
    const std::string path = project + "/data/QZModelObjectButton.0.attributes.xml";
    std::string text = readFile(path);
    const std::string exitAction = "<string>kExitButton</string>";
    const std::size_t at = text.find(exitAction);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, exitAction.size(), "<string>" + action + "</string>");
    const std::size_t depth = text.find("<key>zDepth</key>");
    ASSERT_NE(depth, std::string::npos);
    text.insert(depth, "<key>Keyboard Key</key><dict><key>value</key><string>70</string></dict>\n");
    std::ofstream(path) << text;
}

// The X11 id of the first window with this exact title, empty when there is none.
inline std::string windowNamed(const std::string& title)
{
    const std::string found = commandOutput("xdotool search --name '^" + title + "$' | head -1");
    return found.substr(0, found.find('\n'));
}

// The X11 id of a message box with this title, empty when none is shown
// (xdotool's search does not see SDL's message boxes; xwininfo does). A box
// counts once it is mapped: before, it has its name but cannot take the focus.
inline std::string messageBox(const std::string& title)
{
    const std::string info = commandOutput("xwininfo -name '" + title + "' 2>/dev/null");
    const std::string key = "Window id: ";
    const std::size_t at = info.find(key);
    if (at == std::string::npos || info.find("Map State: IsViewable") == std::string::npos) return {};
    const std::size_t start = at + key.size();
    return info.substr(start, info.find(' ', start) - start);
}

// Waits for a message box with this title; its id, or empty.
inline std::string waitForMessageBox(const std::string& title, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        const std::string box = messageBox(title);
        if (!box.empty()) return box;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// Waits until no message box with this title is shown; false when one still
// is after `seconds`.
inline bool waitForMessageBoxGone(const std::string& title, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (messageBox(title).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return messageBox(title).empty();
}

// The processes whose parent is `parent`.
inline std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readFile(entry.path().string() + "/stat");
        const std::size_t end = stat.rfind(')'); // the command's name may hold spaces
        if (end == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return children;
}

// Orphans below this process come to it while it lives, so it can see how they end.
class AdoptingOrphans {
public:
    AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    AdoptingOrphans(const AdoptingOrphans&) = delete;
    AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;
};

// Whether an orphan handed to this process (see AdoptingOrphans) ends by
// itself within `seconds`; one that does not is ended here, so no test
// leaves it behind.
inline bool orphanEnds(pid_t orphan, int seconds)
{
    pid_t ended = 0;
    for (int i = 0; i < seconds * 10 && ended == 0; ++i) {
        ended = ::waitpid(orphan, nullptr, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ended == orphan) return true;
    ::kill(orphan, SIGKILL);
    ::waitpid(orphan, nullptr, 0);
    return false;
}

// The X11 id of the player's window ("Player"), empty when there is none.
inline std::string playerWindow()
{
    return windowNamed("Player");
}

// Types a key (an X keysym name such as "n" or "Escape") into the window.
inline bool pressKey(const std::string& window, const std::string& key)
{
    return std::system(("xdotool windowfocus --sync " + window + " && xdotool key " + key).c_str()) == 0;
}

// The player's window and the picture of its first screen, once loading is
// over and that screen has settled; `failure` says what never happened.
struct FirstScreen {
    std::string window;
    CapturedImage picture;
    std::string failure;
};

// The splash's ads line, then the first screen's: keys and clicks reach that
// screen from then on. The splash's picture stays still while the atlases go
// to the GPU after "loading screens", so a settled picture alone can be the splash's.
inline FirstScreen waitForFirstScreen(PlayerProcess& player, const WindowCapture& capture)
{
    FirstScreen shown;
    if (!player.waitForLog("loading screens", 120) || !waitForCount(player, "] banner: ", 2, 120)) {
        shown.failure = "the loading never ended";
    } else if ((shown.window = playerWindow()).empty()) {
        shown.failure = "the player shows no window";
    } else if (!capture.connected()) {
        shown.failure = "the X server cannot be read";
    } else if ((shown.picture = capture.waitForDetailedPicture(shown.window, 60)).empty()) {
        shown.failure = "the first screen never settled";
    }
    return shown;
}

// The stored progress: 40 coins of the demo's version.
inline void storeCoins(const std::string& project)
{
    const std::filesystem::path folder =
        std::filesystem::path(project).parent_path() / "data-home" / "QZPlayer" / "project";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "UserDefault.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
        << "  <entry key=\"JW_Version\" value=\"2.0.0\" />\n"
        << "  <entry key=\"QZP_Scores\" value=\"&lt;qzp_score_global&gt;:0 0 0 0 0 0 40 40 0\" />\n"
        << "</userDefaultRoot>\n";
}

} // namespace shell_player
