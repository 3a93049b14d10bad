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
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using shell_player::PlayerProcess;
using shell_player::pressKey;
using shell_player::waitForCount;
using demo_runner::Spot;

namespace {

// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
bool askToClose(const std::string& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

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

// Holds a key (an X keysym name) down for `milliseconds`, captures the
// window while it is held, then lets it go.
CapturedImage whileHeld(const WindowCapture& capture, const std::string& window, const std::string& key,
                        int milliseconds)
{
    if (std::system(("xdotool windowfocus --sync " + window + " && xdotool keydown " + key).c_str()) != 0) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    CapturedImage shown = capture.capture(window);
    std::system(("xdotool keyup " + key).c_str());
    return shown;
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

    // The runner runs on the ground (it shows at one height twice in a
    // row); Space lifts it, Left takes it back.
    // The game runs at its own pace while the test looks at it: when the
    // runner has used up its lives meanwhile, R on the game-over screen plays
    // again.
    int gameOvers = 0;
    const auto onTheGround = [&]() {
        const std::string log = player.log();
        int seen = 0;
        for (size_t at = log.find("Got Game OVER"); at != std::string::npos; at = log.find("Got Game OVER", at + 1))
            ++seen;
        if (seen > gameOvers) {
            gameOvers = seen;
            pressKey(window, "r");
        }
        Spot last;
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const Spot now = demo_runner::find(capture.capture(window));
            if (now.pixels > 100 && last.pixels > 100 && std::abs(now.y - last.y) < 2) return now;
            last = now;
        }
        return Spot();
    };
    const Spot ground = onTheGround();
    ASSERT_GT(ground.pixels, 100) << "no runner on the ground\n" << player.log();
    const Spot jumping = demo_runner::find(whileHeld(capture, window, "space", 400));
    ASSERT_GT(jumping.pixels, 100) << player.log();
    EXPECT_LT(jumping.y, ground.y - 30) << "the runner did not jump";
    const Spot before = onTheGround();
    ASSERT_GT(before.pixels, 100) << "the runner did not come down\n" << player.log();
    // Left brakes: the runner drops back in the window, slowly.
    const Spot back = demo_runner::find(whileHeld(capture, window, "Left", 600));
    ASSERT_GT(back.pixels, 100) << player.log();
    EXPECT_LT(back.x, before.x - 10) << "the runner did not drop back";

    ASSERT_TRUE(askToClose(window));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    // The distance run and the coins picked up are in the saved scores.
    const std::string saved = shell_player::readFile(player.progressFile());
    EXPECT_NE(saved.find("QZP_Scores"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QZPScreenField"), std::string::npos) << saved;
}
