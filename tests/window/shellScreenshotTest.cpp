// The first screen of the two-screen project as the real player shows it in
// its window, read back from the X server and compared with
// tests/golden/shell/first-screen.png (QZ_UPDATE_GOLDEN=1 rewrites it).
#include "tests/window/GoldenImage.h"
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using shell_player::PlayerProcess;

TEST(ShellScreenshot, FirstScreenShowsItsBackdropAndButton)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("twoscreens");
    ASSERT_TRUE(player.waitForLog("loading screens", 120)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    const WindowCapture capture;
    ASSERT_TRUE(capture.connected());

    // The first screen has a gradient and a lettered button.
    const CapturedImage image = capture.waitForDetailedPicture(window, 60);
    ASSERT_FALSE(image.empty()) << "the window never settled on the first screen\n" << player.log();
    EXPECT_EQ(image.width, 1152);
    EXPECT_EQ(image.height, 648);
    golden_image::expectMatchesGolden("shell/first-screen", image.width, image.height, image.rgba);

    ASSERT_TRUE(shell_player::pressKey(window, "Escape"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
}
