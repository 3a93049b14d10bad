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
    const WindowCapture capture;
    // The first screen has a gradient and a lettered button.
    const shell_player::FirstScreen shown = shell_player::waitForFirstScreen(player, capture);
    ASSERT_EQ(shown.failure, "") << player.log();
    const CapturedImage& image = shown.picture;
    EXPECT_EQ(image.width, 1152);
    EXPECT_EQ(image.height, 648);
    golden_image::expectMatchesGolden("shell/first-screen", image.width, image.height, image.rgba);

    ASSERT_TRUE(shell_player::pressKey(shown.window, "Escape"));
    EXPECT_EQ(player.waitForExit(60), 0) << player.log();
}
