// The real player in the bundled demo, keys typed into its window through
// OIS: one key press is handled once. A key's release reaches only what took
// its press, never a screen that the press itself opened: Escape on the
// game-over screen (the back key: play again) leaves a running game, not one
// that the new field's pause button (bound to Escape) pauses on the release;
// Escape on the field pauses it, and the pause screen's Resume (bound to
// Escape too) does not take the release. A key held while the window loses
// the focus ends what it began: Right, released in another window, pushes
// the runner no longer.
#include "tests/window/DemoRunner.h"
#include "tests/window/GoldenImage.h"
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Status) would clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

using shell_player::PlayerProcess;
using shell_player::countOf;
using shell_player::pressKey;
using shell_player::waitForCount;
using demo_runner::Spot;

namespace {

// The demo with one life for every character: its first fall ends the game.
void oneLife(const std::string& project)
{
    const std::string path = project + "/data/QZModelComponentHealth.0.attributes.xml";
    std::string text = shell_player::readFile(path);
    const std::string lives = "<key>Lives</key>";
    for (size_t at = text.find(lives); at != std::string::npos; at = text.find(lives, at + 1)) {
        const size_t value = text.find("<string>", at) + 8;
        text.replace(value, text.find("</string>", value) - value, "1.000000");
    }
    std::ofstream(path) << text;
}

// Whether the game moves: the window shows another picture (more than 1 % of
// it changed), and then another, within a minute. A game that stands still
// shows only its looping animations.
bool moving(const WindowCapture& capture, const std::string& window)
{
    CapturedImage before = capture.capture(window);
    int changes = 0;
    for (int i = 0; i < 600 && changes < 2 && !before.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        CapturedImage after = capture.capture(window);
        if (golden_image::outlierShare(before.rgba, after.rgba, 8) <= 0.01) continue;
        ++changes;
        before = std::move(after);
    }
    return changes == 2;
}

// Another window on the display, small and in a corner, that can take the
// keyboard focus from the player's.
class OtherWindow {
public:
    OtherWindow() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display) return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~OtherWindow()
    {
        if (!m_display) return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    bool takeFocus()
    {
        if (!m_display) return false;
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        return true;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

const std::string kHud = "[QZPScreenHud] banner";
const std::string kPause = "[QZPScreenPause] banner";
const std::string kGameOver = "[QZPScreenGameOver] banner";
const std::string kEscapeUp = "KeyReleased {Escape}";

} // namespace

TEST(FieldKeys, EscapeOnTheGameOverScreenPlaysAgainAndEscapeOnTheFieldPausesOnce)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("../../demo", oneLife);
    const WindowCapture capture;
    const shell_player::FirstScreen menu = shell_player::waitForFirstScreen(player, capture);
    ASSERT_EQ(menu.failure, "") << player.log();
    const std::string& window = menu.window;

    // Space is the menu's Play key; the runner runs on until it falls.
    ASSERT_TRUE(pressKey(window, "space"));
    ASSERT_TRUE(waitForCount(player, kHud, 1, 60)) << player.log();
    ASSERT_TRUE(waitForCount(player, kGameOver, 1, 180)) << "the game never ended\n" << player.log();
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Escape is the back key there: the game starts again, and runs.
    const int huds = countOf(player.log(), kHud);
    int escapes = countOf(player.log(), kEscapeUp);
    ASSERT_TRUE(pressKey(window, "Escape"));
    ASSERT_TRUE(waitForCount(player, kHud, huds + 1, 30)) << "no new game\n" << player.log();
    // Once the release has been read and the new game has drawn frames after
    // it, a pause that the release pressed would be on the screen.
    ASSERT_TRUE(waitForCount(player, kEscapeUp, ++escapes, 30)) << player.log();
    EXPECT_TRUE(moving(capture, window)) << "the new game stands still\n" << player.log();
    EXPECT_EQ(countOf(player.log(), kPause), 0) << "the new game was paused\n" << player.log();

    // Escape on the field presses its pause button: paused, and it stays so.
    ASSERT_TRUE(pressKey(window, "Escape"));
    ASSERT_TRUE(waitForCount(player, kPause, 1, 30)) << player.log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(countOf(player.log(), kHud), huds + 1) << "the pause screen resumed at once\n" << player.log();
    EXPECT_EQ(countOf(player.log(), kPause), 1) << player.log();

    ASSERT_TRUE(pressKey(window, "Escape"));
    EXPECT_TRUE(waitForCount(player, kHud, huds + 2, 30)) << "Escape on the pause screen resumes\n" << player.log();
}

TEST(FieldKeys, AKeyHeldWhileTheWindowLosesTheFocusNoLongerActs)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under an X server";
    PlayerProcess player("../../demo");
    const WindowCapture capture;
    const shell_player::FirstScreen menu = shell_player::waitForFirstScreen(player, capture);
    ASSERT_EQ(menu.failure, "") << player.log();
    const std::string& window = menu.window;
    ASSERT_TRUE(pressKey(window, "space"));
    ASSERT_TRUE(waitForCount(player, kHud, 1, 60)) << player.log();

    // The runner settles where the camera keeps it; Right pushes it on, up to
    // a little ahead of that place. The game goes on at its own pace
    // meanwhile: when the runner loses a life during a try, the next try
    // starts on the next life.
    OtherWindow other;
    const demo_runner::Deadline deadline = demo_runner::secondsFromNow(120);
    std::string unmeasured = "the runner never ran on the ground";
    bool measured = false;
    Spot firstRun;
    while (!measured && std::chrono::steady_clock::now() < deadline && countOf(player.log(), kGameOver) == 0) {
        const int flashes = demo_runner::flashes(player);
        const Spot running = demo_runner::settled(player, capture, window, flashes, deadline);
        if (!demo_runner::shown(running)) continue;
        // The camera keeps an unpushed runner at one place on every life: a
        // runner settled further on is pushed by a key still held.
        if (!demo_runner::shown(firstRun)) firstRun = running;
        ASSERT_LT(running.x, firstRun.x + 6) << "the runner is pushed before Right is pressed (it ran at "
                                             << firstRun.x << " on the first try, now at " << running.x << ")";
        ASSERT_TRUE(run("xdotool windowfocus --sync " + window + " && xdotool keydown Right"));
        const Spot pushed = demo_runner::watch(
            player, capture, window, flashes, deadline, std::chrono::milliseconds(20),
            [&](const CapturedImage&, const Spot& now) { return demo_runner::shown(now) && now.x > running.x + 6; });
        if (!demo_runner::shown(pushed)) {
            ASSERT_TRUE(run("xdotool keyup Right"));
            unmeasured = "Right never pushed the runner on";
            continue;
        }

        // Right comes up in another window.
        const int releases = countOf(player.log(), "KeyReleased {Right}");
        ASSERT_TRUE(other.takeFocus());
        ASSERT_TRUE(run("xdotool keyup Right"));
        ASSERT_TRUE(run("xdotool windowfocus --sync " + window));

        // Back in the window, the runner is no longer pushed: within some
        // frames it runs where it ran before, steadily (at one place in two
        // frames). Still pushed, it runs on where Right took it; held back
        // by something, it moves towards the left edge and loses its life.
        const double halfway = (running.x + pushed.x) / 2;
        Spot last;
        double lastSeen = pushed.x;
        const Spot back = demo_runner::watch(
            player, capture, window, flashes, deadline, std::chrono::milliseconds(10),
            [&](const CapturedImage&, const Spot& now) {
                const bool steady = demo_runner::shown(now) && demo_runner::shown(last) && now.x < halfway &&
                                    last.x < halfway && std::abs(now.x - last.x) < 2;
                last = now;
                if (demo_runner::shown(now)) lastSeen = now.x;
                return steady;
            },
            40);
        if (demo_runner::flashes(player) != flashes) {
            unmeasured = "the runner lost its life before it was seen back";
            continue;
        }
        ASSERT_EQ(countOf(player.log(), "KeyReleased {Right}"), releases)
            << "the release reached the player\n" << player.log();
        EXPECT_TRUE(demo_runner::shown(back)) << "the runner is still pushed (it ran at " << running.x
                                              << ", pushed at " << pushed.x << ", last seen at " << lastSeen << ")";
        measured = true;
    }
    EXPECT_TRUE(measured) << unmeasured << "\n" << player.log();
}
