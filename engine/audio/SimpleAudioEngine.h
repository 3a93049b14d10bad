#pragma once

#include <string>

namespace engine {

// The background-music player: one piece at a time, named by its path below
// the resource folder. Shares the sound device with `AudioEngine`.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    // Stops the music and closes the sound device.
    static void end();

    void preloadBackgroundMusic(const char* path);
    // A missing or unreadable file logs its path and plays nothing.
    void playBackgroundMusic(const char* path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // False while paused or stopped.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_volume; }
    void setBackgroundMusicVolume(float volume);

private:
    SimpleAudioEngine() = default;

    std::string m_path; // the device's name for the current piece
    bool m_loop = false;
    float m_volume = 1.0f;
};

} // namespace engine
