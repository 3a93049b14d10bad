// A message box shown by the player goes when the player ends, whichever box
// it is (a refusal at the start, a folder argument that cannot be entered,
// the reset button's question, a second question after a first one was
// answered) and however the player ends; while a question is asked, SIGTERM
// is kept for the answer: the player then leaves as after any close, its
// progress saved.
#include "desktop/MessageBox.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using shell_player::PlayerProcess;

namespace {

// Starts the player so that it shows a box with that title; the player.
struct Showing {
    const char* name;
    std::function<std::unique_ptr<PlayerProcess>()> start;
    const char* title;
    // Brings the box up once the player runs; false when it never shows.
    std::function<bool(PlayerProcess&)> show;
    int signal;
};

std::unique_ptr<PlayerProcess> withResetButton()
{
    return std::make_unique<PlayerProcess>(
        "minimal", [](const std::string& project) { shell_player::setButtonAction(project, "kResetButton"); });
}

// The reset button's question, `answered` questions answered No before it.
bool askReset(PlayerProcess& player, int answered)
{
    if (!shell_player::waitForScreen(player, shell_player::kMinimalMenu, 1, 120)) return false;
    const std::string window = shell_player::playerWindow();
    for (int question = 0; question <= answered; ++question) {
        if (window.empty() || !shell_player::pressKey(window, "f")) return false;
        const std::string box = shell_player::waitForMessageBox(MessageBox::kQuestionTitle, 60);
        if (box.empty()) return false;
        if (question == answered) return true;
        if (!shell_player::pressKey(box, "Escape") ||
            !shell_player::waitForMessageBoxGone(MessageBox::kQuestionTitle, 60))
            return false;
    }
    return false;
}

bool errorBox(PlayerProcess&)
{
    return !shell_player::waitForMessageBox(MessageBox::kErrorTitle, 60).empty();
}

} // namespace

TEST(ShellBoxEnd, EveryBoxGoesWithThePlayer)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    const Showing cases[] = {
        {"a start without data/, killed", [] { return std::make_unique<PlayerProcess>("minimal", nullptr, shell_player::Launch{{}, false}); },
         MessageBox::kErrorTitle, errorBox, SIGKILL},
        {"a folder argument that cannot be entered, SIGTERM",
         [] { return std::make_unique<PlayerProcess>("minimal", nullptr, shell_player::Launch{{"nowhere"}, false}); },
         MessageBox::kErrorTitle, errorBox, SIGTERM},
        {"the reset question, killed", withResetButton, MessageBox::kQuestionTitle,
         [](PlayerProcess& player) { return askReset(player, 0); }, SIGKILL},
        {"a second reset question after the first was answered, killed", withResetButton,
         MessageBox::kQuestionTitle, [](PlayerProcess& player) { return askReset(player, 1); }, SIGKILL},
    };
    for (const Showing& c : cases) {
        SCOPED_TRACE(c.name);
        const shell_player::AdoptingOrphans adopting;
        const std::unique_ptr<PlayerProcess> player = c.start();
        ASSERT_TRUE(c.show(*player)) << "no box\n" << player->log();
        const std::vector<pid_t> boxes = shell_player::childrenOf(player->pid());
        ASSERT_EQ(boxes.size(), 1u) << "the box is not one child process of the player";
        ASSERT_EQ(::kill(player->pid(), c.signal), 0);
        EXPECT_EQ(player->waitForExit(60), 128 + c.signal) << player->log();
        EXPECT_TRUE(shell_player::orphanEnds(boxes[0], 30)) << "the box's process outlived the player";
        EXPECT_TRUE(shell_player::waitForMessageBoxGone(c.title, 10)) << "the box is still shown";
    }
}

TEST(ShellBoxEnd, SigtermDuringAQuestionWaitsForTheAnswerThenTheGameIsLeftSaved)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    const std::unique_ptr<PlayerProcess> player = withResetButton();
    ASSERT_TRUE(askReset(*player, 0)) << "no question\n" << player->log();
    ASSERT_EQ(::kill(player->pid(), SIGTERM), 0);
    // Answered No, the question gives way to the ending asked for.
    const std::string box = shell_player::waitForMessageBox(MessageBox::kQuestionTitle, 10);
    ASSERT_FALSE(box.empty()) << "the question went without an answer\n" << player->log();
    ASSERT_TRUE(shell_player::pressKey(box, "Escape"));
    EXPECT_EQ(player->waitForExit(60), 0) << player->log();
    EXPECT_TRUE(std::filesystem::exists(player->progressFile())) << player->log();
}
