#include "AudioTestSupport.h"

#include "engine/audio/silent/SilentBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using audio_test::AudioTest;

namespace {

class AudioDeviceTest : public AudioTest {
protected:
    // A real mixer on SDL's dummy driver (CTest sets it too): no sound hardware needed.
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.path());
    }

    // Runs frames 10 ms apart until `done` or a generous limit; the dummy
    // driver plays in real time.
    template <class Done> bool runFramesUntil(Done done, int limit = 500)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    void runFrames(int count)
    {
        runFramesUntil([] { return false; }, count);
    }

    testing_support::TempDir m_dir;
};

} // namespace

TEST_F(AudioDeviceTest, AShortEffectEndsAndItsCallbackComesOnTheMainThread)
{
    m_dir.write("blip.wav", audio_test::silentWav(30));
    const std::string path = "blip.wav";
    ASSERT_STREQ("sdlmixer", AudioDevice::backend().name());

    int calls = 0;
    std::thread::id thread;
    const int id = AudioEngine::play2d(path);
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, [&](int finishedId, const std::string& finishedPath) {
        EXPECT_EQ(id, finishedId);
        EXPECT_EQ(path, finishedPath);
        thread = std::this_thread::get_id();
        ++calls;
    });
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(std::this_thread::get_id(), thread);
    frame();
    EXPECT_EQ(1, calls);
}

TEST_F(AudioDeviceTest, AStoppedEffectNeverCallsBack)
{
    m_dir.write("blip.wav", audio_test::silentWav(20));
    // Hear the audio thread's report of the end as it is queued (before any
    // frame delivers it).
    std::mutex mutex;
    std::condition_variable reported;
    bool ended = false;
    AudioDevice::backend().setFinishHook([&](int finishedId) {
        AudioEngine::queueFinished(finishedId);
        const std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        reported.notify_all();
    });
    const int id = AudioEngine::play2d("blip.wav");
    int calls = 0;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    // The effect has ended on the audio thread and no frame has run: stopping
    // it now must still keep its callback from running.
    bool reachedTheEnd = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        reachedTheEnd = reported.wait_for(lock, std::chrono::seconds(30), [&] { return ended; });
    }
    AudioDevice::backend().setFinishHook(&AudioEngine::queueFinished);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(reachedTheEnd) << "the effect never ended on the audio thread";
    EXPECT_EQ(0, calls);
    AudioEngine::stop(id);
    const int other = AudioEngine::play2d("blip.wav");
    int otherCalls = 0;
    AudioEngine::setFinishCallback(other, [&](int, const std::string&) { ++otherCalls; });
    ASSERT_TRUE(runFramesUntil([&] { return otherCalls > 0; }));
    EXPECT_EQ(0, calls);
}

TEST_F(AudioDeviceTest, LoopingEffectPlaysUntilStoppedAndMusicReportsItsState)
{
    m_dir.write("loop.wav", audio_test::silentWav(20));
    const std::string path = "loop.wav";
    const int id = AudioEngine::play2d(path, true);
    ASSERT_GE(id, 0);
    runFrames(10);
    EXPECT_TRUE(AudioEngine::isPlaying(id));
    AudioEngine::stop(id);
    EXPECT_FALSE(AudioEngine::isPlaying(id));

    SimpleAudioEngine* music = SimpleAudioEngine::sharedEngine();
    music->playBackgroundMusic(path.c_str(), true);
    audio_test::expectMusicPausesResumesAndStops(music);
}

TEST_F(AudioDeviceTest, ALoopSwitchedOffEndsAfterItsCurrentPass)
{
    m_dir.write("loop.wav", audio_test::silentWav(40));
    const int id = AudioEngine::play2d("loop.wav", true);
    ASSERT_GE(id, 0);
    int calls = 0;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    runFrames(5);
    EXPECT_EQ(0, calls);
    AudioEngine::setLoop(id, false);
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
    EXPECT_FALSE(AudioEngine::isPlaying(id));
}

TEST_F(AudioDeviceTest, ManyEffectsAtOnceEachGetTheirOwnId)
{
    m_dir.write("hum.wav", audio_test::silentWav(20));
    std::vector<int> ids;
    for (int i = 0; i < 80; ++i) ids.push_back(AudioEngine::play2d("hum.wav", true, 0.1f));
    std::sort(ids.begin(), ids.end());
    EXPECT_GE(ids.front(), 0);
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
    for (int id : ids) EXPECT_TRUE(AudioEngine::isPlaying(id));
    AudioEngine::uncache("hum.wav");
    for (int id : ids) EXPECT_FALSE(AudioEngine::isPlaying(id));
    EXPECT_GE(AudioEngine::play2d("hum.wav"), 0); // loads again after uncaching
}

TEST_F(AudioDeviceTest, MissingAndBrokenFilesLogTheirPathAndPlayNothing)
{
    m_dir.write("broken.wav", "RIFF this is not a sound");
    testing_support::LogCapture log;
    EXPECT_EQ(-1, AudioEngine::play2d("nothing.mp3"));
    EXPECT_EQ(-1, AudioEngine::play2d("broken.wav"));
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic("nothing.ogg", true);
    EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("nothing.mp3"));
    EXPECT_TRUE(log.contains("broken.wav"));
    EXPECT_TRUE(log.contains("nothing.ogg"));
}

// Twenty units on screen asking every frame for an idle sound that cannot
// load: it is opened and logged once, with either device, and tried again
// once uncached (the model store let its sound go and loads it again). The
// silent device decodes nothing, so only a missing file fails there.
TEST_F(AudioDeviceTest, ASoundThatCannotLoadIsLoggedOnceForAllUnitsAndFrames)
{
    m_dir.write("broken.wav", "RIFF this is not a sound");
    for (bool silent : {false, true}) {
        if (silent) AudioDevice::install(std::make_unique<SilentBackend>());
        for (const char* name : {"gone.wav", "broken.wav"}) {
            if (silent && name == std::string("broken.wav")) continue;
            testing_support::LogCapture log;
            for (int frame = 0; frame < 60; ++frame)
                for (int unit = 0; unit < 20; ++unit) EXPECT_EQ(-1, AudioEngine::play2d(name, true));
            EXPECT_EQ(log.count(name), 1) << name << (silent ? " silent" : " sdlmixer");
            AudioEngine::uncache(name);
            EXPECT_EQ(-1, AudioEngine::play2d(name, true));
            EXPECT_EQ(log.count(name), 2) << name << (silent ? " silent" : " sdlmixer");
        }
        m_dir.write("gone.wav", audio_test::silentWav(20));
        EXPECT_EQ(-1, AudioEngine::play2d("gone.wav", true)); // still remembered
        AudioEngine::uncache("gone.wav");
        EXPECT_GE(AudioEngine::play2d("gone.wav", true), 0);
        AudioEngine::stopAll();
        ::unlink(m_dir.file("gone.wav").c_str());
    }
}

// A sound file that was missing is put back while the game runs: it stays
// silent (nothing opened, nothing logged) until the next retry, a new screen,
// and plays from then on; while it is still missing each retry costs one
// open and one line, whatever the units and frames asking.
TEST_F(AudioDeviceTest, ASoundPutBackPlaysFromTheNextRetryOn)
{
    for (bool silent : {false, true}) {
        if (silent) AudioDevice::install(std::make_unique<SilentBackend>());
        testing_support::LogCapture log;
        for (int retry = 1; retry <= 3; ++retry) {
            for (int frame = 0; frame < 60; ++frame)
                for (int unit = 0; unit < 20; ++unit) EXPECT_EQ(-1, AudioEngine::play2d("late.wav", true));
            EXPECT_EQ(log.count("late.wav"), retry) << (silent ? "silent" : "sdlmixer");
            AudioEngine::retryFailed();
        }
        EXPECT_EQ(-1, AudioEngine::play2d("late.wav", true));
        m_dir.write("late.wav", audio_test::silentWav(20));
        EXPECT_EQ(-1, AudioEngine::play2d("late.wav", true)) << "tried again only after the next retry";
        AudioEngine::retryFailed();
        EXPECT_GE(AudioEngine::play2d("late.wav", true), 0) << (silent ? "silent" : "sdlmixer");
        EXPECT_EQ(log.count("late.wav"), 4);
        AudioEngine::stopAll();
        AudioEngine::uncache("late.wav");
        ::unlink(m_dir.file("late.wav").c_str());
    }
}

// More looping effects than the mixer has channels: those without one wait,
// asking every frame, without a line each time; they play once a channel is
// free. However often channels run short, at most 100 lines tell of it.
TEST_F(AudioDeviceTest, EffectsBeyondTheChannelsWaitWithoutALineAFrame)
{
    m_dir.write("hum.wav", audio_test::silentWav(20));
    ASSERT_STREQ("sdlmixer", AudioDevice::backend().name());
    testing_support::LogCapture log;
    std::vector<int> playing;
    for (int unit = 0; unit < 300; ++unit) {
        const int id = AudioEngine::play2d("hum.wav", true, 0.1f);
        if (id >= 0) playing.push_back(id);
    }
    ASSERT_EQ(playing.size(), 256u);
    for (int frame = 0; frame < 60; ++frame)
        for (int unit = 0; unit < 44; ++unit) EXPECT_EQ(-1, AudioEngine::play2d("hum.wav", true, 0.1f));
    EXPECT_EQ(log.count("no free channel"), 1);

    // Two channels free each round: two waiting effects take them, the third waits again.
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 2; ++i) {
            AudioEngine::stop(playing.back());
            playing.pop_back();
        }
        for (int i = 0; i < 2; ++i) {
            const int id = AudioEngine::play2d("hum.wav", true, 0.1f);
            ASSERT_GE(id, 0) << round;
            playing.push_back(id);
        }
        EXPECT_EQ(-1, AudioEngine::play2d("hum.wav", true, 0.1f));
    }
    EXPECT_EQ(log.count("no free channel"), 100);
    EXPECT_EQ(log.count("further shortages are not logged"), 1);
}

TEST_F(AudioDeviceTest, AMissingSoundIsNamedWithTheSystemsReason)
{
    testing_support::LogCapture log;
    EXPECT_EQ(-1, AudioEngine::play2d("data/sounds/QZModelSound_ID4.mp3"));
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic("data/sounds/QZModelSound_ID5.mp3", true);
    EXPECT_TRUE(log.contains("[AudioEngine] - cannot load \"data/sounds/QZModelSound_ID4.mp3\": No such file or directory"));
    EXPECT_TRUE(
        log.contains("[SimpleAudioEngine] - cannot load \"data/sounds/QZModelSound_ID5.mp3\": No such file or directory"));
    EXPECT_FALSE(log.contains("NULL src"));
}

TEST_F(AudioDeviceTest, AFifoOrALinkOutsideNamedLikeASoundIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(m_dir.file("pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", m_dir.file("zero.wav").c_str()), 0);
    for (bool silent : {false, true}) {
        if (silent) AudioDevice::install(std::make_unique<SilentBackend>());
        testing_support::LogCapture log;
        EXPECT_EQ(-1, AudioEngine::play2d("pipe.wav")) << silent;
        EXPECT_FALSE(AudioEngine::preload("zero.wav")) << silent;
        SimpleAudioEngine::sharedEngine()->playBackgroundMusic("pipe.wav", true);
        EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying()) << silent;
        EXPECT_TRUE(log.contains("pipe.wav\": not a regular file")) << silent;
        EXPECT_TRUE(log.contains("\"zero.wav\" leads outside the game folder")) << silent;
    }
}

TEST_F(AudioDeviceTest, AfterTheGameFolderMovesLoadedSoundsPlayOnAndNewOnesAreReadWhereItWent)
{
    // An outside folder holds broken sounds of the same names: read, they would not play.
    for (const char* name : {"loaded.wav", "new.wav", "music.wav"}) {
        m_dir.write(std::string("game/") + name, audio_test::silentWav(20));
        m_dir.write(std::string("outside/") + name, "RIFF this is not a sound");
    }
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.file("game"));
    ASSERT_TRUE(AudioEngine::preload("loaded.wav"));
    SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic("music.wav");
    // While the game runs, its folder moves and a link to the outside takes its name.
    ASSERT_EQ(::rename(m_dir.file("game").c_str(), m_dir.file("moved").c_str()), 0);
    ASSERT_EQ(::symlink(m_dir.file("outside").c_str(), m_dir.file("game").c_str()), 0);
    testing_support::LogCapture log;
    const int loaded = AudioEngine::play2d("loaded.wav", true);
    const int fresh = AudioEngine::play2d("new.wav", true);
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic("music.wav", true);
    EXPECT_GE(loaded, 0);
    EXPECT_GE(fresh, 0);
    EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    AudioEngine::stopAll();
}

TEST_F(AudioDeviceTest, WithoutADeviceEffectsEndAtOnceAndMissingFilesStillFail)
{
    AudioDevice::install(std::make_unique<SilentBackend>());
    m_dir.write("blip.wav", audio_test::silentWav(20));
    testing_support::LogCapture log;
    int calls = 0;
    const int id = AudioEngine::play2d("blip.wav");
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    const int looping = AudioEngine::play2d("blip.wav", true);
    frame();
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(AudioEngine::isPlaying(looping));
    EXPECT_EQ(-1, AudioEngine::play2d("gone.wav"));
    EXPECT_TRUE(log.contains("gone.wav"));
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic("blip.wav", false);
    EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
}
