#pragma once

#include "engine/base/RegularFile.h"

#include <mutex>
#include <string>
#include <sys/types.h>

namespace engine {

// Finds names below one folder without ever leaving it. The folder is opened
// once, at the first look-up, and every name is walked from that descriptor
// one part at a time, each part opened without following links relative to
// the part before; a link is read and its target walked the same way. So
// nothing is resolved twice, and a link or folder swapped while a name is
// walked, or the folder itself moved, cannot lead the walk outside: what is
// opened is always below the opened folder. A link that leads out of it
// (climbing above it, or to an absolute place not below it) is refused. An
// absolute link is walked from the file system's root the same way and leads
// back in when it passes the folder itself, known by its identity (device and
// inode), not by a name: so a link written through a linked parent, or
// through a link to the folder, is followed. Folders on the way are opened for
// search only, so a folder that may be searched but not listed is no bar.
// A name that cannot be walked keeps the system's reason: a link loop or a
// chain of more links than the system follows is "Too many levels of symbolic
// links", a folder that may not be searched "Permission denied".
class ResourceFolder {
public:
    enum class Kind {
        Regular,     // a regular file
        Missing,     // no such name (or a part of it is no folder)
        Folder,      // a folder: never opened as a file
        NotRegular,  // a FIFO, device or socket: never opened
        Refused,     // leads out of the folder through a link
        Unreadable,  // there, but cannot be read or walked (permission, too many links)
    };
    struct Found {
        Kind kind = Kind::Missing;
        RegularFile::Descriptor file; // open for reading when asked for and Regular
        std::string link;             // when Refused: the link that leads out and its target
        // When Missing or Unreadable: the system's reason. When Folder: why
        // names in it cannot be looked up, empty when they can.
        std::string error;
    };

    explicit ResourceFolder(std::string folder) : m_folder(std::move(folder)) {}
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // `relative`: a name normalised by CCFileUtils::normaliseRelativePath.
    // With `open`, a regular file is opened for reading (blocking) as well.
    Found find(const std::string& relative, bool open) const;

private:
    // The opened folder, or -1 when it cannot be opened (then tried again).
    int descriptor() const;
    // Whether an open folder is the game folder itself.
    bool isTheFolder(int folder) const;

    std::string m_folder;
    // Names are found from the main thread and from the picture decoder's worker.
    mutable std::mutex m_openLock;
    mutable RegularFile::Descriptor m_descriptor;
    // The opened folder's identity.
    mutable dev_t m_device = 0;
    mutable ino_t m_inode = 0;
};

} // namespace engine
