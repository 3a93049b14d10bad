/*
 * Plays one background piece through the shared sound device, keeping the device's name for the
 * last piece started, its loop flag and a volume clamped to 0..1 that end leaves in place. Calls
 * that only stop, pause, resume or query skip the device when it is not open rather than opening
 * it.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace engine {

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    static SimpleAudioEngine instance;
    return &instance;
}

void SimpleAudioEngine::end()
{
    if (AudioDevice::isOpen()) AudioDevice::backend().stopMusic(true);
    sharedEngine()->m_path.clear();
    AudioEngine::end();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* path)
{
    const std::string name = AudioDevice::soundName(path ? path : "", "SimpleAudioEngine");
    if (!name.empty()) AudioDevice::backend().preloadMusic(name);
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop)
{
    const std::string name = AudioDevice::soundName(path ? path : "", "SimpleAudioEngine");
    if (name.empty()) return;
    AudioBackend& backend = AudioDevice::backend();
    // The stored volume is set before every play, so a device opened after the last
    // setBackgroundMusicVolume still starts at that level.
    backend.setMusicVolume(m_volume);
    if (backend.playMusic(name, loop)) {
        m_path = name;
        m_loop = loop;
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (!AudioDevice::isOpen()) return;
    AudioDevice::backend().stopMusic(releaseData);
    if (releaseData) m_path.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (AudioDevice::isOpen()) AudioDevice::backend().pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (AudioDevice::isOpen()) AudioDevice::backend().resumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    // Plays the last started piece again from its beginning; after end or a stop that releases
    // data, m_path is empty and nothing plays.
    if (!m_path.empty()) AudioDevice::backend().playMusic(m_path, m_loop);
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    return AudioDevice::isOpen() && AudioDevice::backend().isMusicPlaying();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice::isOpen()) AudioDevice::backend().setMusicVolume(m_volume);
}

} // namespace engine
