// The real player switches the window mode when its UI screen's mode button
// is pressed (through the key bound to it): the stored flag changes, the request goes to the window hook
// and the window takes the whole 1920 x 1080 screen, or 60 % of it centred.
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using shell_player::commandOutput;
using shell_player::PlayerProcess;
using shell_player::playerWindow;
using shell_player::setButtonAction;
using shell_player::readFile;

namespace {

struct Geometry {
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    bool operator==(const Geometry& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Geometry& geometry)
{
    return out << geometry.width << "x" << geometry.height << " at " << geometry.x << "," << geometry.y;
}

int shellValue(const std::string& shell, const std::string& name)
{
    const std::string key = name + "=";
    const std::size_t at = shell.find(key);
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size());
}

Geometry geometryOf(const std::string& window)
{
    const std::string shell = commandOutput("xdotool getwindowgeometry --shell " + window);
    // "X=" also matches inside "WINDOW=": search at line starts.
    const std::string lines = "\n" + shell;
    return {shellValue(lines, "\nX"), shellValue(lines, "\nY"), shellValue(lines, "\nWIDTH"),
            shellValue(lines, "\nHEIGHT")};
}

// Waits until the window has the geometry; the last one seen.
Geometry waitForGeometry(const std::string& window, const Geometry& wanted, int seconds)
{
    Geometry seen = geometryOf(window);
    for (int i = 0; i < seconds * 10 && !(seen == wanted); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = geometryOf(window);
    }
    return seen;
}

// The progress file's entry of the window mode.
std::string storedMode(bool fullscreen)
{
    return std::string("<entry key=\"QZP_fullscreen\" value=\"") + (fullscreen ? "true" : "false") + "\" />";
}

// The stored progress of a project, with the window mode alone.
void storeWindowMode(const std::string& project, bool fullscreen)
{
    const fs::path folder = fs::path(project).parent_path() / "data-home" / "QZPlayer" / "project";
    fs::create_directories(folder);
    std::ofstream(folder / "UserDefault.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n  "
                                              << storedMode(fullscreen) << "\n</userDefaultRoot>\n";
}

// Presses the button through its key, the way a player would.
void pressModeButton(const std::string& window)
{
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " && xdotool key f").c_str()), 0);
}

void leaveWithEscape(PlayerProcess& player, const std::string& window)
{
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " && xdotool key Escape").c_str()), 0);
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    EXPECT_TRUE(fs::exists(player.progressFile()));
}

const Geometry kFullscreen{0, 0, 1920, 1080};
const Geometry kWindowed{384, 216, 1152, 648};

} // namespace

TEST(ShellMode, FullscreenButtonFillsTheScreenAndStoresTheMode)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal", [](const std::string& project) {
        setButtonAction(project, "kFullscreen");
        storeWindowMode(project, false);
    });
    // The key goes to the menu, not to the splash before it.
    ASSERT_TRUE(shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) << player.log();
    const std::string window = playerWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(waitForGeometry(window, kWindowed, 60), kWindowed);

    pressModeButton(window);
    EXPECT_EQ(waitForGeometry(window, kFullscreen, 60), kFullscreen) << player.log();

    leaveWithEscape(player, window);
    const std::string progress = readFile(player.progressFile());
    EXPECT_NE(progress.find(storedMode(true)), std::string::npos) << progress;
}

TEST(ShellMode, WindowedButtonCentresSixtyPercentOfTheScreen)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("minimal", [](const std::string& project) {
        setButtonAction(project, "kWindowed");
        storeWindowMode(project, true);
    });
    // The key goes to the menu, not to the splash before it.
    ASSERT_TRUE(shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) << player.log();
    const std::string window = playerWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(waitForGeometry(window, kFullscreen, 60), kFullscreen);

    pressModeButton(window);
    EXPECT_EQ(waitForGeometry(window, kWindowed, 60), kWindowed) << player.log();

    leaveWithEscape(player, window);
    const std::string progress = readFile(player.progressFile());
    EXPECT_NE(progress.find(storedMode(false)), std::string::npos) << progress;
}
