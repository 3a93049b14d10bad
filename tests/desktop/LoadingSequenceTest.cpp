/*
 * Tests LoadingSequence as it drives a LoadingSteps interface, one step() call per frame, through
 * a fake that records each call as a string. The traced order is: each frame turns auto refresh
 * off and reads one file. The frame that reads the last file turns auto refresh back on and runs
 * the end-of-loading calls. The next frame builds the first screen unseen. Later frames upload
 * pictures until the upload reports done, then show the screen. A build that fails leaves the
 * sequence Failed, with one log line and one message to the player.
 */
#include "desktop/LoadingSequence.h"
#include "desktop/LoadingSteps.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each call appends a string to `calls`, and the return values are set by the public fields below,
// so a test can choose how many frames each stage takes.
class FakeSteps : public LoadingSteps {
public:
    void setAutoRefresh(bool on, bool refreshNow) override
    {
        autoRefresh = on;
        calls.push_back(std::string("auto ") + (on ? "on" : "off") + (refreshNow ? " refresh" : ""));
    }
    bool loadStep() override
    {
        // autoRefresh starts true, so this holds only if the sequence calls setAutoRefresh(false,
        // …) before every loadStep, as the recorded "auto off refresh" shows.
        EXPECT_FALSE(autoRefresh) << "auto refresh must be off while a file loads";
        ++filesRead;
        calls.push_back("step");
        // Reports the last file: with files = 3 the calls return false, false, true.
        return filesRead >= files;
    }
    void loadProgress() override { calls.push_back("progress"); }
    void setUpPlatformServices() override { calls.push_back("services"); }
    void loadAtlases() override { calls.push_back("atlases"); }
    void resetPurchaseVisits() override { calls.push_back("purchases"); }
    void resetHealthLives() override { calls.push_back("lives"); }
    void startSplashMusic() override { calls.push_back("music"); }
    bool uploadPictures() override
    {
        calls.push_back("upload");
        // Pre-incremented: with uploadFrames = 4 the calls return false, false, false, true; with
        // the default 1 the first call already returns true.
        return ++uploads >= uploadFrames;
    }
    bool buildFirstScreen() override
    {
        calls.push_back("build");
        // Setting opens to false makes the build report failure.
        return opens;
    }
    void showFirstScreen() override { calls.push_back("show"); }

    void startFailed(const std::string& message) override { calls.push_back("failed: " + message); }

    int files = 3;
    int filesRead = 0;
    int uploadFrames = 1;
    int uploads = 0;
    bool autoRefresh = true;
    bool opens = true;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(LoadingSequence, OneFilePerStepThenTheEndOfLoadingOnce)
{
    FakeSteps steps;
    LoadingSequence sequence(steps);
    sequence.step();
    sequence.step();
    EXPECT_EQ(steps.calls, (Calls{"auto off refresh", "step", "auto off refresh", "step"}));
    EXPECT_EQ(sequence.state(), LoadingSequence::State::Loading);
    steps.calls.clear();
    // The third step reads the last file, and in the same frame restores auto refresh and runs the
    // end-of-loading calls in exactly this order.
    sequence.step();
    EXPECT_EQ(steps.calls, (Calls{"auto off refresh", "step", "auto on refresh", "progress", "services", "atlases",
                               "purchases", "lives", "music"}));
    EXPECT_EQ(sequence.state(), LoadingSequence::State::Loading);
    steps.calls.clear();
    sequence.step();
    EXPECT_EQ(steps.calls, Calls{"build"}) << "the first screen is built on the next frame, unseen";
    EXPECT_EQ(sequence.state(), LoadingSequence::State::Loading);
    steps.calls.clear();
    sequence.step();
    EXPECT_EQ(steps.calls, (Calls{"upload", "show"}));
    EXPECT_EQ(sequence.state(), LoadingSequence::State::Opened);
    steps.calls.clear();
    // Once Opened, a further step calls nothing.
    sequence.step();
    EXPECT_TRUE(steps.calls.empty());
}

// The first screen's pictures go up a part per frame once it is built, and
// it shows only once they all are: its first frames upload nothing.
TEST(LoadingSequence, PicturesGoUpOverFramesBeforeTheFirstScreenShows)
{
    FakeSteps steps;
    steps.files = 2;
    steps.uploadFrames = 4;
    LoadingSequence sequence(steps);
    // With files = 2, two steps read the files, and the third only builds.
    sequence.step();
    sequence.step();
    sequence.step();
    EXPECT_EQ(steps.calls.back(), "build");
    for (int frame = 0; frame < 3; ++frame) {
        steps.calls.clear();
        sequence.step();
        EXPECT_EQ(steps.calls, Calls{"upload"}) << "frame " << frame;
        EXPECT_EQ(sequence.state(), LoadingSequence::State::Loading);
    }
    steps.calls.clear();
    sequence.step();
    EXPECT_EQ(steps.calls, (Calls{"upload", "show"}));
    EXPECT_EQ(sequence.state(), LoadingSequence::State::Opened);
    EXPECT_EQ(steps.filesRead, 2);
}

// One file, and a build that fails. Five frames must end in Failed with filesRead still 1, so the
// file is never read again after the failure.
TEST(LoadingSequence, AStartLeadingNowhereLogsOnceAndStopsReloading)
{
    testing_support::LogCapture log;
    FakeSteps steps;
    steps.files = 1;
    steps.opens = false;
    LoadingSequence sequence(steps);
    for (int frame = 0; frame < 5; ++frame) sequence.step();
    EXPECT_EQ(sequence.state(), LoadingSequence::State::Failed);
    EXPECT_EQ(steps.filesRead, 1);
    EXPECT_EQ(log.count("ERROR! Failed to find ScreenScene attached to Start scene"), 1);
    EXPECT_TRUE(log.contains("End loading XML"));
    EXPECT_TRUE(log.contains("loading screens"));
    // The player is told, once, after the log line.
    ASSERT_FALSE(steps.calls.empty());
    // rfind(prefix, 0) == 0 tests that the string begins with the prefix. The last call must be
    // the player's message, and it must appear exactly once.
    EXPECT_EQ(steps.calls.back().rfind("failed: The game cannot start", 0), 0u) << steps.calls.back();
    EXPECT_EQ(std::count_if(steps.calls.begin(), steps.calls.end(),
                            [](const std::string& call) { return call.rfind("failed:", 0) == 0; }),
              1);
}
