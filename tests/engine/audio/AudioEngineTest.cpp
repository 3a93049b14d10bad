#include "AudioTestSupport.h"

#include "tests/support/LogCapture.h"

#include <thread>

using namespace engine;
using audio_test::AudioTest;
using audio_test::FakeBackend;

namespace {

struct Finished {
    std::vector<int> ids;
    std::vector<std::string> paths;
    std::vector<std::thread::id> threads;

    AudioEngine::FinishCallback callback()
    {
        return [this](int id, const std::string& path) {
            ids.push_back(id);
            paths.push_back(path);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

} // namespace

TEST_F(AudioTest, FinishCallbacksWaitForTheFrameAndRunOnTheMainThread)
{
    FakeBackend* fake = installFake();
    Finished finished;
    const int id = AudioEngine::play2d("data/sounds/a.wav");
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    std::thread audioThread([fake, id] { fake->finish(id); });
    audioThread.join();
    EXPECT_TRUE(finished.ids.empty()); // queued, not called on the audio thread
    frame();
    ASSERT_EQ((std::vector<int>{id}), finished.ids);
    EXPECT_EQ("data/sounds/a.wav", finished.paths[0]);
    EXPECT_EQ(std::this_thread::get_id(), finished.threads[0]);
    EXPECT_FALSE(AudioEngine::isPlaying(id));
    frame();
    EXPECT_EQ(1u, finished.ids.size()); // once only
}

TEST_F(AudioTest, StoppingOrUncachingDropsAPendingCallback)
{
    FakeBackend* fake = installFake();
    Finished finished;
    const int stopped = AudioEngine::play2d("a.wav");
    const int uncached = AudioEngine::play2d("b.wav");
    const int all = AudioEngine::play2d("c.wav");
    const int kept = AudioEngine::play2d("d.wav");
    for (int id : {stopped, uncached, all, kept}) AudioEngine::setFinishCallback(id, finished.callback());
    for (int id : {stopped, uncached, kept}) fake->finish(id);
    AudioEngine::stop(stopped);
    AudioEngine::uncache("b.wav");
    frame();
    EXPECT_EQ((std::vector<int>{kept}), finished.ids);
    EXPECT_EQ((std::vector<std::string>{"b.wav"}), fake->uncached);

    fake->finish(all);
    AudioEngine::uncacheAll();
    frame();
    EXPECT_EQ((std::vector<int>{kept}), finished.ids);
    EXPECT_TRUE(fake->voices.empty());
}

TEST_F(AudioTest, StopAllSilencesEveryEffectWithoutCallbacks)
{
    FakeBackend* fake = installFake();
    Finished finished;
    const int a = AudioEngine::play2d("a.wav", true);
    const int b = AudioEngine::play2d("b.wav");
    AudioEngine::setFinishCallback(a, finished.callback());
    AudioEngine::setFinishCallback(b, finished.callback());
    fake->finish(b);
    AudioEngine::stopAll();
    frame();
    EXPECT_TRUE(finished.ids.empty());
    EXPECT_TRUE(fake->voices.empty());
    EXPECT_FALSE(AudioEngine::isPlaying(a));
}

TEST_F(AudioTest, PauseResumeLoopAndVolumeReachTheDevice)
{
    FakeBackend* fake = installFake();
    const int a = AudioEngine::play2d("a.wav", true, 0.5f);
    const int b = AudioEngine::play2d("b.wav");
    EXPECT_NE(a, b);
    EXPECT_TRUE(AudioEngine::isLoop(a));
    EXPECT_FLOAT_EQ(0.5f, AudioEngine::getVolume(a));
    AudioEngine::setVolume(a, 3.0f);
    EXPECT_FLOAT_EQ(1.0f, fake->voices[a].volume); // clamped
    AudioEngine::pauseAll();
    EXPECT_TRUE(fake->voices[a].paused && fake->voices[b].paused);
    AudioEngine::resumeAll();
    EXPECT_FALSE(fake->voices[a].paused || fake->voices[b].paused);
    AudioEngine::setLoop(a, false);
    EXPECT_FALSE(fake->voices[a].loop);
    EXPECT_FLOAT_EQ(0.0f, AudioEngine::getVolume(12345));
}

TEST_F(AudioTest, LoopSwitchedOnDuringThePassPlaysAgainInsteadOfFinishing)
{
    FakeBackend* fake = installFake();
    Finished finished;
    const int id = AudioEngine::play2d("a.wav");
    AudioEngine::setFinishCallback(id, finished.callback());
    AudioEngine::setLoop(id, true);
    fake->finish(id); // the pass that was started without a loop ends
    frame();
    EXPECT_TRUE(finished.ids.empty());
    EXPECT_TRUE(AudioEngine::isPlaying(id));
    EXPECT_EQ(2, fake->plays);
    AudioEngine::setLoop(id, false); // as a sound model's stopLooping does
    fake->finish(id);
    frame();
    EXPECT_EQ((std::vector<int>{id}), finished.ids);
}

TEST_F(AudioTest, AFileThatCannotPlayGivesMinusOne)
{
    FakeBackend* fake = installFake();
    auto fakePlays = [fake] { return fake->plays - 1; }; // only the missing file reached the device
    EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("missing.wav"));
    EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d(""));
    EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("../outside.wav"));
    EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("/etc/outside.wav"));
    EXPECT_EQ(0, fakePlays());
    AudioEngine::setFinishCallback(-1, [](int, const std::string&) { FAIL(); });
    frame();
}

// An idle sound asks for its effect every frame until it has one: a file that
// failed is not asked of the device again (nor its name checked again) until
// it is uncached, as its model does when the model store lets it go.
TEST_F(AudioTest, ASoundThatFailedIsNotTriedAgainUntilUncached)
{
    FakeBackend* fake = installFake();
    struct Case {
        const char* name;
        int devicePlays;   // what reached the device at the first try
        size_t firstLines; // what was logged then (the fake device logs nothing)
    };
    for (const Case& c : {Case{"missing.wav", 1, 0}, Case{"../outside.wav", 0, 1}}) {
        fake->plays = 0;
        testing_support::LogCapture log;
        EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d(c.name, true));
        const size_t firstLines = log.lines().size();
        EXPECT_EQ(firstLines, c.firstLines) << c.name;
        for (int frame = 0; frame < 600; ++frame) EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d(c.name, true));
        EXPECT_FALSE(AudioEngine::preload(c.name)) << c.name;
        EXPECT_EQ(fake->plays, c.devicePlays) << c.name;
        EXPECT_EQ(log.lines().size(), firstLines) << c.name;
        AudioEngine::uncache(c.name);
        EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d(c.name, true));
        EXPECT_EQ(fake->plays, 2 * c.devicePlays) << c.name;
        EXPECT_EQ(log.lines().size(), 2 * firstLines) << c.name;
    }
}

// A sound that failed is tried again once after retryFailed (a new screen):
// a file put back plays from then on, one still failing fails at once again.
TEST_F(AudioTest, ASoundThatFailedIsTriedOnceMoreAfterRetryFailed)
{
    FakeBackend* fake = installFake();
    fake->failing.insert("late.wav");
    testing_support::LogCapture log;
    for (int frame = 0; frame < 600; ++frame) EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("late.wav", true));
    EXPECT_EQ(fake->plays, 1);
    AudioEngine::retryFailed();
    for (int frame = 0; frame < 600; ++frame) EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("late.wav", true));
    EXPECT_FALSE(AudioEngine::preload("late.wav"));
    EXPECT_EQ(fake->plays, 2) << "one try for each retry, not one a frame";
    // Put back: still silent until the next retry, then it plays.
    fake->failing.clear();
    EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("late.wav", true));
    EXPECT_EQ(fake->plays, 2);
    AudioEngine::retryFailed();
    EXPECT_GE(AudioEngine::play2d("late.wav", true), 0);
    EXPECT_EQ(fake->plays, 3);
    // A name refused by its text is checked again the same way, and logged once a retry.
    const size_t before = log.lines().size();
    for (int frame = 0; frame < 10; ++frame) AudioEngine::play2d("../outside.wav");
    AudioEngine::retryFailed();
    for (int frame = 0; frame < 10; ++frame) AudioEngine::play2d("../outside.wav");
    EXPECT_EQ(log.lines().size(), before + 2);
}

// Without a free voice an effect waits: asked again it is tried again, and
// plays once a voice is free.
TEST_F(AudioTest, AnEffectWithoutAVoiceIsTriedAgain)
{
    FakeBackend* fake = installFake();
    fake->channels = 1;
    const int first = AudioEngine::play2d("hum.wav", true);
    ASSERT_GE(first, 0);
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(AudioEngine::INVALID_AUDIO_ID, AudioEngine::play2d("buzz.wav", true));
    EXPECT_EQ(fake->plays, 11);
    AudioEngine::stop(first);
    EXPECT_GE(AudioEngine::play2d("buzz.wav", true), 0);
}

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops)
{
    FakeBackend* fake = installFake();
    SimpleAudioEngine* music = SimpleAudioEngine::sharedEngine();
    music->playBackgroundMusic("data/sounds/./m.ogg", true);
    EXPECT_EQ("data/sounds/m.ogg", fake->music); // by the one name of the file below the game folder
    audio_test::expectMusicPausesResumesAndStops(music);
}
