// The real player walks the screen graph of the two-screen project through
// keys bound to buttons: a key reaches only the buttons of the screen shown,
// Next follows its output to the second screen, Back returns, Quit saves
// the progress and ends the program.
#include "tests/window/GoldenImage.h"
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using shell_player::PlayerProcess;
using shell_player::pressKey;

namespace {

// Share of pixels that may differ when the same screen is shown again.
constexpr double kSameScreen = 0.002;
// Share of pixels that must differ when another screen is shown.
constexpr double kOtherScreen = 0.1;
constexpr int kChannel = 8;

double difference(const CapturedImage& a, const CapturedImage& b)
{
    return golden_image::outlierShare(a.rgba, b.rgba, kChannel);
}

std::function<bool(const CapturedImage&)> like(const CapturedImage& screen)
{
    return [&screen](const CapturedImage& shown) { return difference(screen, shown) <= kSameScreen; };
}

std::function<bool(const CapturedImage&)> unlike(const CapturedImage& screen)
{
    return [&screen](const CapturedImage& shown) { return difference(screen, shown) >= kOtherScreen; };
}

} // namespace

TEST(ShellNavigation, KeysReachTheShownScreenAndFollowTheScreenGraph)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("twoscreens");
    const WindowCapture capture;
    // The first screen has a gradient and a lettered button.
    const shell_player::FirstScreen shown = shell_player::waitForFirstScreen(player, capture);
    ASSERT_EQ(shown.failure, "") << player.log();
    const std::string& window = shown.window;
    const CapturedImage& first = shown.picture;

    // Q belongs to the second screen's Quit: on the first screen it presses nothing.
    ASSERT_TRUE(pressKey(window, "q"));
    ASSERT_TRUE(player.waitForLog("KeyReleased {q}", 30)) << player.log();

    // N: Next follows its output to the second screen.
    ASSERT_TRUE(pressKey(window, "n"));
    const CapturedImage second = capture.waitForSteady(window, 60, unlike(first));
    ASSERT_FALSE(second.empty()) << "the second screen never came\n" << player.log();
    EXPECT_TRUE(player.running());
    EXPECT_EQ(player.log().find("Doing exit..."), std::string::npos) << player.log();
    EXPECT_FALSE(fs::exists(player.progressFile()));

    // B: Back returns to the first screen, whose N leads on again.
    ASSERT_TRUE(pressKey(window, "b"));
    EXPECT_FALSE(capture.waitForSteady(window, 60, like(first)).empty()) << player.log();
    ASSERT_TRUE(pressKey(window, "n"));
    EXPECT_FALSE(capture.waitForSteady(window, 60, like(second)).empty()) << player.log();

    // Q on the second screen: Quit saves the progress and ends the program.
    ASSERT_TRUE(pressKey(window, "q"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
    EXPECT_NE(player.log().find("Doing exit..."), std::string::npos);
    EXPECT_TRUE(fs::exists(player.progressFile()));
}
