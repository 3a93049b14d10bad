#pragma once

#include "engine/base/RegularFile.h"
#include "engine/platform/ResourceFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Finds resources below the resource folder (the working directory at
// start). Names from project data are relative to it; a name that is
// absolute, climbs out of it with ".." or leads out of it through a link
// is refused: it does not exist. Only regular files exist and are read. The
// folder is opened at the first look-up and names are walked from it (see
// ResourceFolder): what is read is below it even when it moves or a link is
// swapped meanwhile. No full path is ever made: every reader of a game's
// files (project files, pictures, fonts, sounds) opens its file here, by
// the name, at each read, and reads the descriptor it gets.
class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();
    ~CCFileUtils();

    const std::string& getResourceRoot() const { return m_root; }
    // Tests and the host point it elsewhere.
    void setResourceRoot(const std::string& folder);

    // A regular file under the resource folder.
    bool isFileExist(const std::string& filename) const;
    // The whole file; false when refused or unreadable.
    bool getFileData(const std::string& filename, std::vector<unsigned char>& data) const;
    // The whole file as text; empty when refused or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    // The regular file open for reading, or none: then `exists` tells a
    // name that is there but could not be read (permission, a link loop)
    // from no file, a folder, FIFO or refused name, and `error` says why in
    // words for a log line (the system's own where it gave one).
    RegularFile::Descriptor openFile(const std::string& filename, bool* exists = nullptr,
                                     std::string* error = nullptr) const;

    // What the name is below the folder, the way every read finds it (a
    // regular file is opened): a name refused by its text is Refused without
    // a link. Nothing is logged: for a caller that tells the reason in its
    // own words.
    ResourceFolder::Found examine(const std::string& filename) const;

    // The name with "." and ".." resolved lexically; false when it is empty,
    // absolute, holds a NUL byte or climbs above the resource folder.
    static bool normaliseRelativePath(const std::string& filename, std::string& normalised);

private:
    CCFileUtils();
    ResourceFolder::Found lookUp(const std::string& filename, bool open) const;
    // What the name is below the folder; refusals are logged.
    enum class Lookup { Check, Open };
    ResourceFolder::Found find(const std::string& filename, Lookup lookup) const;

    std::string m_root;
    // Replaced whole (atomically): the picture decoder's worker may be walking the old one.
    std::shared_ptr<const ResourceFolder> m_folder;
};

} // namespace engine
