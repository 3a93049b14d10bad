#pragma once

#include "engine/audio/AudioBackend.h"

#include <set>
#include <string>

namespace engine {

// Used when no audio device opens (CI, a server): plays nothing, but keeps
// the players' contract: a readable file gives an id, an effect without
// loop ends at once (its finish callback comes with the next frame), a
// looping one lasts until it is stopped; a missing file logs its path.
class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    EffectStart playEffect(int audioId, const std::string& path, bool loop, float volume) override;
    void stopEffect(int) override {}
    void pauseEffect(int) override {}
    void resumeEffect(int) override {}
    void setEffectVolume(int, float) override {}
    void setEffectLoop(int audioId, bool loop) override;
    bool preloadEffect(const std::string& path) override;
    void uncacheEffect(const std::string&) override {}
    void uncacheAllEffects() override {}

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool) override { m_musicState = MusicState::Stopped; }
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return m_musicState == MusicState::Playing; }
    bool preloadMusic(const std::string& path) override;
    void setMusicVolume(float) override {}

private:
    enum class MusicState { Stopped, Playing, Paused };
    static bool readable(const std::string& path, const char* player);

    MusicState m_musicState = MusicState::Stopped;
};

} // namespace engine
