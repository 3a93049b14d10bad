#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds resources below the resource folder (the working directory at
// start). Names from project data are relative to it; a name that is
// absolute, climbs out of it with ".." or leads out of it through a link
// is refused: it has no full path and does not exist. Only regular files
// exist and are read.
class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    const std::string& getResourceRoot() const { return m_root; }
    // Tests and the host point it elsewhere.
    void setResourceRoot(const std::string& folder);

    // Root + normalised name, whether or not the file exists; empty when refused.
    std::string fullPathForFilename(const std::string& filename) const;
    // A regular file under the resource folder.
    bool isFileExist(const std::string& filename) const;
    // The whole file; false when refused or unreadable.
    bool getFileData(const std::string& filename, std::vector<unsigned char>& data) const;
    // The whole file as text; empty when refused or unreadable.
    std::string getStringFromFile(const std::string& filename) const;

    // The name with "." and ".." resolved lexically; false when it is empty,
    // absolute, holds a NUL byte or climbs above the resource folder.
    static bool normaliseRelativePath(const std::string& filename, std::string& normalised);

private:
    CCFileUtils();
    // Whether the real path of `path` (links followed) lies below the
    // folder's real path; `target` is that real path.
    bool staysInside(const std::string& path, std::string& target) const;
    std::string m_root;
};

} // namespace engine
