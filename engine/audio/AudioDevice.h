#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// The one sound device shared by the music and effect players. Opened on
// first use: SDL_mixer when an audio device opens, otherwise the silent
// backend, so a machine without sound runs everything else unchanged.
class AudioDevice {
public:
    static AudioBackend& backend();
    static bool isOpen();
    // Replaces the backend (tests use a fake); null closes the device.
    static void install(std::unique_ptr<AudioBackend> backend);
    // The file to open for a sound named below the resource folder; empty
    // (after a log line naming `player` and the path) when the name is empty
    // or refused.
    static std::string resolve(const std::string& path, const char* player);
    // Closes the device; the next use opens it again.
    static void close() { install(nullptr); }
};

} // namespace engine
