#include "engine/audio/silent/SilentBackend.h"

#include "engine/base/Log.h"

#include <fstream>

namespace engine {

bool SilentBackend::readable(const std::string& path, const char* player)
{
    std::ifstream file(path, std::ios::binary);
    if (file.good() && file.peek() != std::ifstream::traits_type::eof()) return true;
    debugLog("[%s] - cannot load \"%s\"", player, path.c_str());
    return false;
}

bool SilentBackend::playEffect(int audioId, const std::string& path, bool loop, float)
{
    if (!readable(path, "AudioEngine")) return false;
    if (!loop) reportFinished(audioId);
    return true;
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
