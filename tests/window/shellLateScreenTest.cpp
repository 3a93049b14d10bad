// The real player in the demo whose sheets only the field draws are made
// 2048 x 2048, so that a field asked for at once waits for them while the
// menu stays on show: the window closed, or SIGTERM, right after PLAY ends
// the player promptly with the progress saved, whether the field showed yet.
#include "tests/engine/render/RenderTestImages.h"
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Status) would clash with its names.
#include "tests/window/CloseRequest.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using shell_player::PlayerProcess;

namespace {

namespace fs = std::filesystem;

// The atlases the demo's main menu draws (the rest only other screens draw).
const std::vector<std::string> kMenuSheets = {"atlas_ID10009.png", "atlas_ID10082.png"};

// Every sheet but the menu's tiled over 2048 x 2048 (its frames stay where they are).
void bigFieldSheets(const std::string& project)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(project + "/data/atlases")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().filename().string();
        if (std::find(kMenuSheets.begin(), kMenuSheets.end(), name) != kMenuSheets.end()) continue;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(render_test::readPng(entry.path().string(), width, height, rgba)) << name;
        const int side = 2048;
        ASSERT_TRUE(render_test::writePng(entry.path().string(), side, side, [&](int x, int y) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y % height) * width + x % width) * 4];
            return render_test::Rgba{p[0], p[1], p[2], p[3]};
        })) << name;
    }
}

class LateScreenEnd : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(LateScreenEnd, ThePlayerEndsPromptlyWithItsProgressSavedRightAfterPlay)
{
    const bool bySignal = GetParam();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("../../demo", bigFieldSheets);
    ASSERT_TRUE(player.waitForLog("loading screens", 240)) << player.log();
    ASSERT_TRUE(shell_player::waitForScreen(player, "QZPScreenMainMenu", 1, 240)) << player.log();
    const std::string window = shell_player::playerWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(shell_player::pressKey(window, "space"));
    if (bySignal) {
        ASSERT_EQ(::kill(player.pid(), SIGTERM), 0);
    } else {
        ASSERT_TRUE(close_request::askToClose(window));
    }
    const int status = player.waitForExit(60);
    const std::string log = player.log();
    const bool fieldShown = log.find(shell_player::screenShownLine("QZPScreenHud")) != std::string::npos;
    std::printf("the field %s before the end\n", fieldShown ? "showed" : "had not shown");
    EXPECT_EQ(status, 0) << log;
    EXPECT_TRUE(fs::exists(player.progressFile())) << "no progress saved\n" << log;
    EXPECT_GE(shell_player::countOf(log, "[QZPSettingsController] - save complete"), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(ShellLateScreen, LateScreenEnd, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BySigterm" : "ByClosingTheWindow");
                         });
