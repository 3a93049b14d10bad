#pragma once

#include "engine/audio/AudioBackend.h"

#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Music and effects through SDL2_mixer (WAV, OGG, MP3). Each playing effect
// owns one mixer channel; the channel-finished hook runs on SDL's audio
// thread and only hands the id on to `reportFinished`, which queues it.
class SdlMixerBackend : public AudioBackend {
public:
    // Null when no audio device can be opened.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;

    const char* name() const override { return "sdlmixer"; }

    EffectStart playEffect(int audioId, const std::string& path, bool loop, float volume) override;
    void stopEffect(int audioId) override;
    void pauseEffect(int audioId) override;
    void resumeEffect(int audioId) override;
    void setEffectVolume(int audioId, float volume) override;
    void setEffectLoop(int audioId, bool loop) override;
    bool preloadEffect(const std::string& path) override;
    void uncacheEffect(const std::string& path) override;
    void uncacheAllEffects() override;

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool preloadMusic(const std::string& path) override;
    void setMusicVolume(float volume) override;

private:
    struct Voice {
        int channel = -1;
        Uint32 startTicks = 0;   // when the current run of passes began
        Uint32 pausedTicks = 0;  // when it was paused, 0 while running
        Uint32 passMs = 0;       // length of one pass
    };

    SdlMixerBackend() = default;
    static void channelFinished(int channel);
    void onChannelFinished(int channel);

    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    int reserveChannel(int audioId);
    void reportShortage(const std::string& path);
    void releaseChannel(int channel);
    const Voice* voice(int audioId) const;
    Uint32 passLength(const Mix_Chunk* chunk) const;

    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, Mix_Music*> m_music;
    std::string m_musicPath;
    std::map<int, Voice> m_voices; // main thread only

    // Channel to the audio id that plays on it (-1: free); shared with the audio thread.
    mutable std::mutex m_channelMutex;
    std::vector<int> m_channelOwner;

    // Every channel was busy at the last reservation that failed, and none
    // has been free since (main thread only).
    bool m_short = false;
    int m_shortageLines = 0;

    int m_frequency = 44100;
    int m_bytesPerFrame = 4;
};

} // namespace engine
