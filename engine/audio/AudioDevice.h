#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/base/RegularFile.h"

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
    // The device's name for a sound named below the resource folder: the name
    // with "." and ".." resolved, so that one sound has one name; empty (after
    // a log line naming `player` and the path) when the name is empty,
    // absolute or climbs out of the folder. Nothing is looked up on disk.
    static std::string soundName(const std::string& path, const char* player);
    // The sound's file, opened through the game folder (CCFileUtils::openFile);
    // none after a log line naming `player`, the name and the reason.
    static RegularFile::Descriptor openSound(const std::string& name, const char* player);
    // Closes the device; the next use opens it again.
    static void close() { install(nullptr); }
};

} // namespace engine
