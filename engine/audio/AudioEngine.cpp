#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFramePump.h"
#include "engine/base/Log.h"
#include "engine/platform/CCFileUtils.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace engine {

namespace {

struct Effect {
    std::string path; // as the caller gave it
    std::string name; // the device's name for it (AudioDevice::soundName)
    bool loop = false;
    float volume = 1.0f;
    AudioEngine::FinishCallback callback;
};

// Main thread only.
std::map<int, Effect>& effects()
{
    static std::map<int, Effect> instance;
    return instance;
}

// Names whose sound could not be loaded (missing, damaged or refused). Asked
// again (an idle sound asks every frame), they fail at once: nothing is
// opened, decoded or logged again until the name is uncached (as a sound's
// model does when the model store lets it go), the device closes, or a new
// screen is built (retryFailed).
std::set<std::string>& failedNames()
{
    static std::set<std::string> instance;
    return instance;
}

int g_nextAudioId = 0;

// Filled by the audio thread, emptied by the main thread.
std::mutex g_finishedMutex;
std::vector<int> g_finished;

Effect* find(int audioId)
{
    auto it = effects().find(audioId);
    return it == effects().end() ? nullptr : &it->second;
}

void dropPending(int audioId)
{
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    g_finished.erase(std::remove(g_finished.begin(), g_finished.end(), audioId), g_finished.end());
}

} // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume)
{
    if (failedNames().count(path)) return INVALID_AUDIO_ID;
    const std::string name = AudioDevice::soundName(path, "AudioEngine");
    if (name.empty()) {
        failedNames().insert(path);
        return INVALID_AUDIO_ID;
    }
    AudioBackend& backend = AudioDevice::backend();
    AudioFramePump::ensureScheduled();
    const int audioId = g_nextAudioId;
    g_nextAudioId = g_nextAudioId == INT_MAX ? 0 : g_nextAudioId + 1; // ids stay non-negative
    volume = std::clamp(volume, 0.0f, 1.0f);
    effects()[audioId] = Effect{path, name, loop, volume, {}};
    const AudioBackend::EffectStart start = backend.playEffect(audioId, name, loop, volume);
    if (start != AudioBackend::EffectStart::Playing) {
        effects().erase(audioId);
        dropPending(audioId);
        // Without a free voice the caller may ask again; a file that failed would fail again.
        if (start == AudioBackend::EffectStart::Failed) failedNames().insert(path);
        return INVALID_AUDIO_ID;
    }
    return audioId;
}

void AudioEngine::stop(int audioId)
{
    if (!find(audioId)) return;
    effects().erase(audioId);
    AudioDevice::backend().stopEffect(audioId);
    dropPending(audioId);
}

void AudioEngine::stopAll()
{
    std::vector<int> ids;
    for (const auto& entry : effects()) ids.push_back(entry.first);
    for (int id : ids) stop(id);
}

void AudioEngine::pause(int audioId)
{
    if (find(audioId)) AudioDevice::backend().pauseEffect(audioId);
}

void AudioEngine::resume(int audioId)
{
    if (find(audioId)) AudioDevice::backend().resumeEffect(audioId);
}

void AudioEngine::pauseAll()
{
    for (const auto& entry : effects()) AudioDevice::backend().pauseEffect(entry.first);
}

void AudioEngine::resumeAll()
{
    for (const auto& entry : effects()) AudioDevice::backend().resumeEffect(entry.first);
}

void AudioEngine::setLoop(int audioId, bool loop)
{
    Effect* effect = find(audioId);
    if (!effect || effect->loop == loop) return;
    effect->loop = loop;
    AudioDevice::backend().setEffectLoop(audioId, loop);
}

bool AudioEngine::isLoop(int audioId)
{
    const Effect* effect = find(audioId);
    return effect && effect->loop;
}

void AudioEngine::setVolume(int audioId, float volume)
{
    Effect* effect = find(audioId);
    if (!effect) return;
    effect->volume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice::backend().setEffectVolume(audioId, effect->volume);
}

float AudioEngine::getVolume(int audioId)
{
    const Effect* effect = find(audioId);
    return effect ? effect->volume : 0.0f;
}

bool AudioEngine::isPlaying(int audioId) { return find(audioId) != nullptr; }

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback)
{
    if (Effect* effect = find(audioId)) effect->callback = std::move(callback);
}

bool AudioEngine::preload(const std::string& path)
{
    if (failedNames().count(path)) return false;
    const std::string name = AudioDevice::soundName(path, "AudioEngine");
    const bool loaded = !name.empty() && AudioDevice::backend().preloadEffect(name);
    if (!loaded) failedNames().insert(path);
    return loaded;
}

void AudioEngine::uncache(const std::string& path)
{
    failedNames().erase(path);
    if (!AudioDevice::isOpen()) return;
    std::vector<int> ids;
    for (const auto& entry : effects())
        if (entry.second.path == path) ids.push_back(entry.first);
    for (int id : ids) stop(id);
    std::string name;
    if (CCFileUtils::normaliseRelativePath(path, name)) AudioDevice::backend().uncacheEffect(name);
}

void AudioEngine::uncacheAll()
{
    failedNames().clear();
    if (!AudioDevice::isOpen()) return;
    stopAll();
    AudioDevice::backend().uncacheAllEffects();
}

void AudioEngine::retryFailed()
{
    failedNames().clear();
}

void AudioEngine::dispatchFinishCallbacks()
{
    std::vector<int> finished;
    {
        std::lock_guard<std::mutex> lock(g_finishedMutex);
        finished.swap(g_finished);
    }
    for (int id : finished) {
        // A callback may stop or uncache later ids of this batch: look each up afresh.
        Effect* effect = find(id);
        if (!effect) continue;
        if (effect->loop && AudioDevice::backend().playEffect(id, effect->name, true, effect->volume) ==
                                AudioBackend::EffectStart::Playing)
            continue; // looping was switched on during the last pass
        FinishCallback callback = std::move(effect->callback);
        const std::string path = effect->path;
        effects().erase(id);
        AudioDevice::backend().stopEffect(id); // frees the device's voice; the sound has ended
        if (callback) callback(id, path);
    }
}

void AudioEngine::end()
{
    failedNames().clear();
    if (AudioDevice::isOpen()) stopAll();
    AudioDevice::close();
    AudioFramePump::unschedule();
}

void AudioEngine::queueFinished(int audioId)
{
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    g_finished.push_back(audioId);
}

void AudioEngine::forgetAll()
{
    effects().clear();
    failedNames().clear(); // another device may read what this one could not
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    g_finished.clear();
}

} // namespace engine
