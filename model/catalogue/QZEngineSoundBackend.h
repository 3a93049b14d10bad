#pragma once

#include "model/catalogue/QZSoundBackend.h"

// The engine's players: effects through AudioEngine, music through
// SimpleAudioEngine. The default backend of the sound models.
class QZEngineSoundBackend final : public QZSoundBackend {
public:
    int play2d(const std::string& path, bool loop, float volume) override;
    void stop(int audioId) override;
    bool isLoop(int audioId) const override;
    void setLoop(int audioId, bool loop) override;
    void setVolume(int audioId, float volume) override;
    float volume(int audioId) const override;
    void setFinishCallback(int audioId, FinishCallback callback) override;
    void uncache(const std::string& path) override;
    void stopBackgroundMusic(bool releaseData) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
};
