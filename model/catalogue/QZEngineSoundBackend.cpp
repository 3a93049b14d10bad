/*
 * Implements the sound backend by forwarding each call to the engine's static AudioEngine
 * functions for effects, and to the shared SimpleAudioEngine for background music. It keeps no
 * state of its own, so the audio ids it takes and returns are the ones AudioEngine issues.
 */
#include "model/catalogue/QZEngineSoundBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"

using engine::AudioEngine;

int QZEngineSoundBackend::play2d(const std::string& path, bool loop, float volume)
{
    return AudioEngine::play2d(path, loop, volume);
}

void QZEngineSoundBackend::stop(int audioId) { AudioEngine::stop(audioId); }
bool QZEngineSoundBackend::isLoop(int audioId) const { return AudioEngine::isLoop(audioId); }
void QZEngineSoundBackend::setLoop(int audioId, bool loop) { AudioEngine::setLoop(audioId, loop); }
void QZEngineSoundBackend::setVolume(int audioId, float volume) { AudioEngine::setVolume(audioId, volume); }
float QZEngineSoundBackend::volume(int audioId) const { return AudioEngine::getVolume(audioId); }

void QZEngineSoundBackend::setFinishCallback(int audioId, FinishCallback callback)
{
    // The callback is moved into the engine call, so this backend keeps no copy of it.
    AudioEngine::setFinishCallback(audioId, std::move(callback));
}

void QZEngineSoundBackend::uncache(const std::string& path) { AudioEngine::uncache(path); }

void QZEngineSoundBackend::stopBackgroundMusic(bool releaseData)
{
    engine::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(releaseData);
}

void QZEngineSoundBackend::playBackgroundMusic(const std::string& path, bool loop)
{
    // SimpleAudioEngine takes a C string, so the path is passed through c_str() only for the
    // length of the call.
    engine::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(path.c_str(), loop);
}
