#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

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
    // Closes the device; the next use opens it again.
    static void close() { install(nullptr); }
};

} // namespace engine
