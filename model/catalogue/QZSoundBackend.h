#pragma once

#include <functional>
#include <string>

// The two players a sound model drives: the effect player (any number of
// effects at once, each with an audio id) and the music player (one piece at
// a time). The engine's players sit behind this seam so the models can be
// tested with a recording fake.
class QZSoundBackend {
public:
    using FinishCallback = std::function<void(int audioId, const std::string& path)>;

    virtual ~QZSoundBackend() = default;

    // Effect player.
    virtual int play2d(const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int audioId) = 0;
    virtual bool isLoop(int audioId) const = 0;
    virtual void setLoop(int audioId, bool loop) = 0;
    virtual void setVolume(int audioId, float volume) = 0;
    virtual float volume(int audioId) const = 0;
    virtual void setFinishCallback(int audioId, FinishCallback callback) = 0;
    virtual void uncache(const std::string& path) = 0;

    // Music player.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;

    // The installed backend; the engine's players until something else is
    // installed (tests install fakes). Not owned.
    static QZSoundBackend* current();
    static void install(QZSoundBackend* backend);
};
