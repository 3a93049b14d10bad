/*
 * Holds the single audio backend of the process in a static slot and opens it on first use: an
 * SDL_mixer device if one opens, otherwise a silent backend. install swaps backends and routes
 * reports of finished effects to AudioEngine's queue. The helpers map a path to a name below the
 * resource folder and open that file, logging any failure.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdlmixer/SdlMixerBackend.h"
#include "engine/audio/silent/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/CCFileUtils.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& current()
{
    static std::unique_ptr<AudioBackend> instance;
    return instance;
}
} // namespace

AudioBackend& AudioDevice::backend()
{
    auto& slot = current();
    if (!slot) {
        std::unique_ptr<AudioBackend> opened = SdlMixerBackend::open();
        if (!opened) {
            debugLog("[AudioDevice] - no audio device, sound is silent");
            opened = std::make_unique<SilentBackend>();
        }
        install(std::move(opened));
    }
    return *slot;
}

std::string AudioDevice::soundName(const std::string& path, const char* player)
{
    std::string name;
    if (!CCFileUtils::normaliseRelativePath(path, name))
        debugLog("[%s] - cannot play \"%s\": not a file below the resource folder", player, path.c_str());
    return name;
}

RegularFile::Descriptor AudioDevice::openSound(const std::string& name, const char* player)
{
    std::string error;
    RegularFile::Descriptor file = CCFileUtils::sharedFileUtils()->openFile(name, nullptr, &error);
    // A negative descriptor means the open failed; it is returned anyway, so callers must check
    // it.
    if (file.get() < 0) debugLog("[%s] - cannot load \"%s\": %s", player, name.c_str(), error.c_str());
    return file;
}

bool AudioDevice::isOpen() { return current() != nullptr; }

void AudioDevice::install(std::unique_ptr<AudioBackend> backend)
{
    auto& slot = current();
    const bool hadDevice = slot != nullptr;
    slot.reset(); // the old device closes before a new one opens
    // Ids handed out for the old device mean nothing to the new one, so AudioEngine drops them. On
    // the first install there is nothing to forget.
    if (hadDevice) AudioEngine::forgetAll();
    slot = std::move(backend);
    if (slot) slot->setFinishHook(&AudioEngine::queueFinished);
}

} // namespace engine
