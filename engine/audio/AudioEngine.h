#pragma once

#include <functional>
#include <string>

namespace engine {

// The sound-effect player: any number of effects at once, each with an audio
// id. All calls come from the main thread; finish callbacks are delivered
// there too, by `dispatchFinishCallbacks` once a frame.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using FinishCallback = std::function<void(int audioId, const std::string& path)>;

    // The id of the new effect, or -1 when the file cannot be played (its
    // path is logged once: the name then fails at once, until it is uncached
    // or `retryFailed` is called) or every voice is busy (asked again, it may
    // find one). Paths name files below the resource folder.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void stop(int audioId);
    static void stopAll();
    static void pause(int audioId);
    static void resume(int audioId);
    static void pauseAll();
    static void resumeAll();

    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    // Clamped to 0..1.
    static void setVolume(int audioId, float volume);
    // 0 for an id that is not playing.
    static float getVolume(int audioId);
    static bool isPlaying(int audioId);
    // Called once on the main thread when the effect ends by itself; never
    // after `stop`, `stopAll`, `uncache` or `uncacheAll` of the id.
    static void setFinishCallback(int audioId, FinishCallback callback);

    static bool preload(const std::string& path);
    // Stops every effect of the file and drops its data; a file that could
    // not be loaded is tried again at its next play.
    static void uncache(const std::string& path);
    static void uncacheAll();
    // Every name that failed is tried again at its next play or preload: a
    // file put back, or one that met a passing read error, plays then; one
    // that fails again fails at once again. The screens call it as they
    // build a new screen, so a sound that keeps failing costs one try a
    // screen, never one a frame.
    static void retryFailed();

    // Runs the finish callbacks queued since the last call. The director's
    // scheduler calls it every frame once the player has been used.
    static void dispatchFinishCallbacks();
    // Stops everything and closes the sound device (the next call opens it again).
    static void end();

    // For the sound device: an effect ended by itself (any thread).
    static void queueFinished(int audioId);
    // For the sound device: forget every effect without reporting it.
    static void forgetAll();
};

} // namespace engine
