#include "engine/audio/silent/SilentBackend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <unistd.h>

namespace engine {

bool SilentBackend::readable(const std::string& path, const char* player)
{
    // Only a regular file below the game folder: opening a FIFO would wait for a writer for ever.
    const RegularFile::Descriptor file = AudioDevice::openSound(path, player);
    if (file.get() < 0) return false;
    char first = 0;
    if (::read(file.get(), &first, 1) == 1) return true;
    debugLog("[%s] - cannot load \"%s\": empty file", player, path.c_str());
    return false;
}

AudioBackend::EffectStart SilentBackend::playEffect(int audioId, const std::string& path, bool loop, float)
{
    if (!readable(path, "AudioEngine")) return EffectStart::Failed;
    if (!loop) reportFinished(audioId);
    return EffectStart::Playing;
}

void SilentBackend::setEffectLoop(int audioId, bool loop)
{
    if (!loop) reportFinished(audioId); // the silent pass ends now
}

bool SilentBackend::preloadEffect(const std::string& path) { return readable(path, "AudioEngine"); }

bool SilentBackend::playMusic(const std::string& path, bool)
{
    if (!readable(path, "SimpleAudioEngine")) return false;
    m_musicState = MusicState::Playing; // a silent piece has no length: it plays until stopped
    return true;
}

void SilentBackend::pauseMusic()
{
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void SilentBackend::resumeMusic()
{
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

bool SilentBackend::preloadMusic(const std::string& path) { return readable(path, "SimpleAudioEngine"); }

} // namespace engine
