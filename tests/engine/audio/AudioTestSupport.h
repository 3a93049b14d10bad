/*
 * Shared pieces for the audio tests. FakeBackend takes the device's place and records each call
 * the engine makes in public fields that tests read and change. AudioTest installs it, ticks
 * frames and resets the engine's singletons afterwards. A test calls installFake first, then plays
 * sounds through the engine. It reads or sets the fake's fields directly, and calls frame when
 * queued work such as finish callbacks must be delivered on the calling thread.
 */
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/SilentWav.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace audio_test {

using testing_support::silentWav;

// Drives the background music through its life after playBackgroundMusic:
// pause, resume and stop each show in isBackgroundMusicPlaying.
inline void expectMusicPausesResumesAndStops(engine::SimpleAudioEngine* music)
{
    // Music must already be playing here: the helper checks each of pause, resume and stop, in
    // that order, against the state the previous step left.
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    music->pauseBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->resumeBackgroundMusic();
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    music->stopBackgroundMusic(true);
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
}

// Records what the players ask of the device; the test decides when an effect ends.
class FakeBackend : public engine::AudioBackend {
public:
    struct Voice {
        std::string path;
        bool loop = false;
        float volume = 1;
        bool paused = false;
    };

    const char* name() const override { return "fake"; }
    // Every attempt raises plays before any outcome is chosen, so failed and voiceless tries are
    // counted too. A name containing "missing", or one listed in failing, fails first. Otherwise,
    // once voices holds channels entries the answer is NoChannel; with channels = 1 and one voice
    // held, the next effect gets NoChannel.
    EffectStart playEffect(int id, const std::string& path, bool loop, float volume) override
    {
        ++plays;
        if (path.find("missing") != std::string::npos || failing.count(path)) return EffectStart::Failed;
        // The voice limit is judged by how many ids voices holds, so stopEffect erasing an id
        // frees a slot for the next effect.
        if (static_cast<int>(voices.size()) >= channels) return EffectStart::NoChannel;
        voices[id] = Voice{path, loop, volume, false};
        return EffectStart::Playing;
    }
    void stopEffect(int id) override { voices.erase(id); }
    void pauseEffect(int id) override { voices[id].paused = true; }
    void resumeEffect(int id) override { voices[id].paused = false; }
    void setEffectVolume(int id, float v) override { voices[id].volume = v; }
    void setEffectLoop(int id, bool loop) override { voices[id].loop = loop; }
    bool preloadEffect(const std::string&) override { return true; }
    void uncacheEffect(const std::string& path) override { uncached.push_back(path); }
    // "*" marks an uncache-all in the same list as single names, so tests can see the order of
    // both kinds.
    void uncacheAllEffects() override { uncached.push_back("*"); }
    bool playMusic(const std::string& path, bool) override
    {
        music = path;
        musicPlaying = true;
        return true;
    }
    void stopMusic(bool) override { musicPlaying = false; }
    void pauseMusic() override { musicPlaying = false; }
    // Resuming turns music back on only if some path was played before.
    void resumeMusic() override { musicPlaying = !music.empty(); }
    bool isMusicPlaying() const override { return musicPlaying; }
    bool preloadMusic(const std::string&) override { return true; }
    void setMusicVolume(float) override {}

    // What the audio thread does when an effect runs out.
    void finish(int id) { reportFinished(id); }

    // Keyed by the engine's effect id; its size is what playEffect compares with channels.
    std::map<int, Voice> voices;
    std::vector<std::string> uncached;
    std::string music;
    bool musicPlaying = false;
    int plays = 0;
    int channels = 1000; // voices at once
    // The check reads the set on each call, so clearing it makes the next device try succeed.
    std::set<std::string> failing; // names that fail to load while they are here
};

class AudioTest : public ::testing::Test {
protected:
    // Ends the simple audio engine, purges the file utils and director singletons, then drains the
    // autorelease pool, so no state or object carries into the next test.
    void TearDown() override
    {
        engine::SimpleAudioEngine::end();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    FakeBackend* installFake()
    {
        auto fake = std::make_unique<FakeBackend>();
        FakeBackend* raw = fake.get();
        // The device takes ownership; the raw pointer returned lets the test inspect and drive the
        // fake it installed.
        engine::AudioDevice::install(std::move(fake));
        return raw;
    }

    // One main-loop tick of a 60th of a second, the step at which the engine hands queued work to
    // the calling thread.
    static void frame() { engine::CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f); }
};

} // namespace audio_test
