// The real player in the bundled demo: a key starts the game from the menu,
// the game field streams its level, Escape pauses (the paused field is
// compared with tests/golden/field/paused.png; QZ_UPDATE_GOLDEN=1 rewrites
// it) and Escape again goes back into the game, and closing the window saves
// the progress and ends the program.
#include "tests/window/GoldenImage.h"
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Status) would clash with its names.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using shell_player::PlayerProcess;
using shell_player::pressKey;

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

// Waits until the log holds `text` at least `count` times.
bool waitForCount(PlayerProcess& player, const std::string& text, int count, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        const std::string log = player.log();
        int found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
        if (found >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(FieldPlay, TheDemoIsPlayedFromTheMenuPausedAndLeftWithItsProgressSaved)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("../../demo");
    ASSERT_TRUE(player.waitForLog("loading screens", 120)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    const WindowCapture capture;
    ASSERT_TRUE(capture.connected());
    const CapturedImage menu = capture.waitForDetailedPicture(window, 60);
    ASSERT_FALSE(menu.empty()) << "the menu never settled\n" << player.log();

    // Space is the menu's Play key: the game field starts with its first section.
    ASSERT_TRUE(pressKey(window, "space"));
    ASSERT_TRUE(player.waitForLog("add level section:", 60)) << player.log();
    EXPECT_TRUE(player.waitForLog("[QZPScreenHud] banner", 30)) << player.log();

    // Escape presses the HUD's pause button; on the pause screen it goes back.
    ASSERT_TRUE(pressKey(window, "Escape"));
    EXPECT_TRUE(player.waitForLog("[QZPScreenPause] banner", 30)) << player.log();
    // The world stands still under the pause screen.
    const CapturedImage paused = capture.waitForSteady(window, 60, [&menu](const CapturedImage& shown) {
        return golden_image::outlierShare(menu.rgba, shown.rgba, 8) >= 0.1;
    });
    ASSERT_FALSE(paused.empty()) << "the paused field never settled\n" << player.log();
    // The pause screen's panel: the game objects around it stand wherever the
    // frames before the key press left them.
    const CapturedImage panel = crop(paused, 300, 110, 550, 430);
    golden_image::expectMatchesGolden("field/paused", panel.width, panel.height, panel.rgba);
    ASSERT_TRUE(pressKey(window, "Escape"));
    EXPECT_TRUE(waitForCount(player, "[QZPScreenHud] banner", 2, 30)) << player.log();
    EXPECT_TRUE(player.running());

    ASSERT_TRUE(askToClose(window));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    EXPECT_TRUE(std::filesystem::exists(player.progressFile())) << player.log();
}
