#pragma once

#include <functional>
#include <string>

namespace engine {

// What the music and effect players need from a sound device. Effects are
// addressed by the audio id that `AudioEngine` hands out; the backend maps
// ids to its own voices. Sounds come by their name below the resource folder
// (as AudioDevice::soundName gives it); a backend that keeps loaded sounds
// looks there first and opens a sound's file (AudioDevice::openSound) only
// when it has none: what is loaded plays on whatever becomes of the folder.
class AudioBackend {
public:
    // Told when an effect has ended by itself. May run on any thread
    // (SDL_mixer calls it on its audio thread), so it must only queue.
    using FinishHook = std::function<void(int audioId)>;

    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    void setFinishHook(FinishHook hook) { m_finishHook = std::move(hook); }

    // What became of an effect asked to play.
    enum class EffectStart {
        Playing,
        Failed,    // the file cannot be loaded or played (its path was logged): so it stays
        NoChannel, // every voice is busy: asked again later, it may find one
    };

    // Effects. Stopping an id reports no finish.
    virtual EffectStart playEffect(int audioId, const std::string& path, bool loop, float volume) = 0;
    virtual void stopEffect(int audioId) = 0;
    virtual void pauseEffect(int audioId) = 0;
    virtual void resumeEffect(int audioId) = 0;
    virtual void setEffectVolume(int audioId, float volume) = 0;
    // Switching the loop off lets the current pass end normally.
    virtual void setEffectLoop(int audioId, bool loop) = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    // The caller has stopped every effect of the path before.
    virtual void uncacheEffect(const std::string& path) = 0;
    virtual void uncacheAllEffects() = 0;

    // Background music: one piece at a time.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual bool preloadMusic(const std::string& path) = 0;
    virtual void setMusicVolume(float volume) = 0;

protected:
    void reportFinished(int audioId) const
    {
        if (m_finishHook) m_finishHook(audioId);
    }

private:
    FinishHook m_finishHook;
};

} // namespace engine
