// The real player in the bundled demo: a key starts the game from the menu,
// the game field streams its level, the runner jumps on Space and drops back
// on Left (keys typed into the window reach the game through OIS), Escape
// pauses (the pause panel is compared with tests/golden/field/paused.png;
// QZ_UPDATE_GOLDEN=1 rewrites it) and Escape again goes back into the game,
// and closing the window saves the progress and ends the program.
#include "tests/window/DemoRunner.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Status) would clash with its names.
#include "tests/window/CloseRequest.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using shell_player::PlayerProcess;
using shell_player::pressKey;
using shell_player::waitForCount;
using demo_runner::Spot;

namespace {

// The part of `image` at (x, y) (top-left) of that size, clipped to the image.
CapturedImage crop(const CapturedImage& image, int x, int y, int width, int height)
{
    CapturedImage part;
    part.width = std::max(0, std::min(width, image.width - x));
    part.height = std::max(0, std::min(height, image.height - y));
    for (int row = 0; row < part.height; ++row) {
        const auto begin = image.rgba.begin() + (static_cast<size_t>(y + row) * image.width + x) * 4;
        part.rgba.insert(part.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(part.width) * 4);
    }
    return part;
}

} // namespace

TEST(FieldPlay, TheDemoIsPlayedFromTheMenuPausedAndLeftWithItsProgressSaved)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("../../demo");
    const WindowCapture capture;
    const shell_player::FirstScreen first = shell_player::waitForFirstScreen(player, capture);
    ASSERT_EQ(first.failure, "") << player.log();
    const std::string& window = first.window;
    const CapturedImage& menu = first.picture;

    // Space is the menu's Play key: the game field starts with its first section.
    ASSERT_TRUE(pressKey(window, "space"));
    ASSERT_TRUE(player.waitForLog("add level section:", 60)) << player.log();
    EXPECT_TRUE(player.waitForLog("[QZPScreenHud] banner", 30)) << player.log();

    // Escape presses the HUD's pause button at once, while the runner is on
    // its first life; on the pause screen it goes back.
    ASSERT_TRUE(pressKey(window, "Escape"));
    EXPECT_TRUE(player.waitForLog("[QZPScreenPause] banner", 30)) << player.log();
    // The world stands still under the pause screen.
    const CapturedImage paused = capture.waitForSteady(window, 60, [&menu](const CapturedImage& shown) {
        return golden_image::outlierShare(menu.rgba, shown.rgba, 8) >= 0.1;
    });
    ASSERT_FALSE(paused.empty()) << "the paused field never settled\n" << player.log();
    // The pause screen's RESUME button, inside its panel: only the button is
    // compared, since the panel lets the game show through and the game
    // stands wherever the frames before the key press left it.
    const CapturedImage button = crop(paused, 448, 246, 256, 64);
    golden_image::expectMatchesGolden("field/paused", button.width, button.height, button.rgba);
    ASSERT_TRUE(pressKey(window, "Escape"));
    EXPECT_TRUE(waitForCount(player, "[QZPScreenHud] banner", 2, 30)) << player.log();
    EXPECT_TRUE(player.running());

    // The runner runs on the ground (it shows at one place in two frames);
    // Space lifts it, Left takes it back. The game runs at its own pace while
    // the test looks at it: each key is held until the runner shows what it
    // does, and held again on the next life when the runner loses one
    // meanwhile; when it has used up its lives, R on the game-over screen
    // plays again.
    // What never happened, or nothing when `moved` took the runner's spot
    // while the key was held, against where it ran just before.
    int gameOvers = 0;
    const auto seenWhileHeld = [&](const std::string& key,
                                   const std::function<bool(const Spot&, const Spot&)>& moved) -> std::string {
        const demo_runner::Deadline deadline = demo_runner::secondsFromNow(90);
        bool ran = false;
        while (std::chrono::steady_clock::now() < deadline && player.running()) {
            const int shownOver = shell_player::countOf(player.log(), shell_player::screenShownLine("QZPScreenGameOver"));
            if (shownOver > gameOvers) {
                gameOvers = shownOver;
                pressKey(window, "r");
            }
            const int flashes = demo_runner::flashes(player);
            const Spot from = demo_runner::settled(player, capture, window, flashes, deadline);
            if (!demo_runner::shown(from)) continue;
            ran = true;
            if (std::system(("xdotool windowfocus --sync " + window + " && xdotool keydown " + key).c_str()) != 0)
                return "the key could not be held";
            const Spot held = demo_runner::watch(player, capture, window, flashes, deadline,
                                                 std::chrono::milliseconds(20),
                                                 [&](const CapturedImage&, const Spot& now) {
                                                     return demo_runner::shown(now) && moved(from, now);
                                                 });
            std::system(("xdotool keyup " + key).c_str());
            if (demo_runner::shown(held)) return "";
        }
        return ran ? "the runner never did it while the key was held" : "the runner never ran on the ground";
    };
    EXPECT_EQ(seenWhileHeld("space", [](const Spot& ground, const Spot& now) { return now.y < ground.y - 30; }), "")
        << "Space: the runner did not jump (30 px above where it ran)\n" << player.log();
    // Left brakes: the runner drops back in the window, slowly.
    EXPECT_EQ(seenWhileHeld("Left", [](const Spot& running, const Spot& now) { return now.x < running.x - 10; }), "")
        << "Left: the runner did not drop back (10 px behind where it ran)\n" << player.log();

    ASSERT_TRUE(close_request::askToClose(window));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    // The distance run and the coins picked up are in the saved scores.
    const std::string saved = shell_player::readFile(player.progressFile());
    EXPECT_NE(saved.find("QZP_Scores"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QZPScreenField"), std::string::npos) << saved;
}
