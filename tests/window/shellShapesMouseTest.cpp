// The demo in the real player, its window resized to another shape, driven
// by the mouse alone: a drag of the character selector brings the locked
// Robot to its middle and a click on its unlock badge buys it; clicks on
// LIGHTS, PLAY, the HUD's pause button, the pause panel's MENU and BONUS RUN
// land on those buttons where the window draws them (placed by the game's
// screen adjustment and the nearer-edge rule), at every shape.
#include "tests/support/WindowShape.h"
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

struct Shape {
    const char* name;
    int width;
    int height;
};

const Shape kShapes[] = {{"Screen4x3", 640, 480}, {"Wide21x9", 840, 360}, {"Tall", 600, 900},
                         {"WideShort", 1000, 400}, {"Narrow", 450, 900}, {"Narrower", 400, 1000}};

// A point of the design as the demo lays it out: `sticks` when it keeps its
// distance to the nearer window edge.
struct DesignPoint {
    float x;
    float y;
    bool sticks;
};

// Where the demo draws its buttons.
const DesignPoint kSelector{568, 380, false};
const DesignPoint kUnlockBadge{568, 230, false};
const DesignPoint kLights{1064, 285, true};
const DesignPoint kPlay{568, 145, false};
const DesignPoint kPause{1080, 585, true};
const DesignPoint kPanelMenu{568, 160, false};
const DesignPoint kBonus{1064, 200, true};

// The window pixel showing that point in a window of that shape.
std::pair<int, int> windowPixel(const Shape& shape, DesignPoint point)
{
    const engine::DesignLayout layout = engine::computeDesignLayout(
        engine::CCSize(shape.width, shape.height), engine::CCSize(1136, 640), testing_support::kDemoPolicy);
    const engine::CCPoint origin = layout.visibleOrigin;
    const engine::CCSize size = layout.visibleSize;
    if (point.sticks) {
        if (point.x > 0.7f * 1136) point.x = origin.x + size.width - (1136 - point.x);
        else if (point.x < 0.3f * 1136) point.x += origin.x;
        if (point.y > 0.7f * 640) point.y = origin.y + size.height - (640 - point.y);
        else if (point.y < 0.3f * 640) point.y += origin.y;
    }
    return {static_cast<int>((point.x - origin.x) * layout.scaleX + 0.5f),
            static_cast<int>((origin.y + size.height - point.y) * layout.scaleY + 0.5f)};
}

std::string moveTo(const std::string& window, const Shape& shape, DesignPoint point)
{
    const auto [x, y] = windowPixel(shape, point);
    return "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
}

bool click(const std::string& window, const Shape& shape, DesignPoint point)
{
    return std::system(("xdotool windowfocus --sync " + window + " && " + moveTo(window, shape, point) +
                        " && xdotool click 1")
                           .c_str()) == 0;
}

// A press at `from`, moved in steps to `to`, released there.
bool drag(const std::string& window, const Shape& shape, DesignPoint from, DesignPoint to)
{
    std::string command = "xdotool windowfocus --sync " + window + " && " + moveTo(window, shape, from) +
                          " && xdotool mousedown 1";
    for (int step = 1; step <= 8; ++step) {
        const DesignPoint at{from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8, false};
        command += " && sleep 0.05 && " + moveTo(window, shape, at);
    }
    command += " && sleep 0.1 && xdotool mouseup 1";
    return std::system(command.c_str()) == 0;
}

bool waitForProgress(const PlayerProcess& player, const std::string& text, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (shell_player::readFile(player.progressFile()).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class ShellShapesMouse : public ::testing::TestWithParam<Shape> {};

} // namespace

TEST_P(ShellShapesMouse, ClicksAndDragsLandOnWhatTheWindowDraws)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    const Shape& shape = GetParam();
    PlayerProcess player("../../demo", shell_player::storeCoins);
    ASSERT_TRUE(shell_player::waitForScreen(player, "QZPScreenMainMenu", 1, 120)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(std::system(("xdotool windowsize --sync " + window + " " + std::to_string(shape.width) + " " +
                           std::to_string(shape.height))
                              .c_str()),
              0);
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the resize and the menu's opening animation

    // The Robot, next on the right, dragged into the middle and bought.
    ASSERT_TRUE(drag(window, shape, kSelector, {kSelector.x - 220, kSelector.y, false}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(click(window, shape, kUnlockBadge));
    EXPECT_TRUE(waitForProgress(player, "key=\"QZP_Character_1\" value=\"1:1\"", 20)) << "the badge was missed";

    ASSERT_TRUE(click(window, shape, kLights));
    ASSERT_TRUE(shell_player::waitForScreen(player, "QZPScreenMainMenuDark", 1, 20)) << "LIGHTS was missed";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(click(window, shape, kPlay));
    ASSERT_TRUE(shell_player::waitForScreen(player, "QZPScreenHudDark", 1, 30)) << "PLAY was missed";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(click(window, shape, kPause));
    ASSERT_TRUE(shell_player::waitForScreen(player, "QZPScreenPauseDark", 1, 20)) << "pause was missed";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(click(window, shape, kPanelMenu));
    ASSERT_TRUE(shell_player::waitForScreen(player, "QZPScreenMainMenuDark", 2, 20)) << "MENU was missed";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // 15 coins left: BONUS RUN opens for 10.
    ASSERT_TRUE(click(window, shape, kBonus));
    EXPECT_TRUE(waitForProgress(player, "key=\"QZP_LockStates\" value=\"Bonus:0\"", 20)) << "BONUS RUN was missed";

    ASSERT_TRUE(shell_player::pressKey(window, "Escape"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShellShapesMouse, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
