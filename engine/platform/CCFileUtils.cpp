#include "engine/platform/CCFileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace engine {

namespace {
std::unique_ptr<CCFileUtils> g_fileUtils;

std::string withoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}
} // namespace

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    if (!g_fileUtils) g_fileUtils.reset(new CCFileUtils());
    return g_fileUtils.get();
}

void CCFileUtils::purgeFileUtils()
{
    g_fileUtils.reset();
}

CCFileUtils::CCFileUtils()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    m_root = error ? std::string(".") : current.string();
}

void CCFileUtils::setResourceRoot(const std::string& folder)
{
    m_root = folder.empty() ? std::string(".") : withoutTrailingSlash(folder);
}

bool CCFileUtils::normaliseRelativePath(const std::string& filename, std::string& normalised)
{
    normalised.clear();
    if (filename.empty() || filename.front() == '/' || filename.find('\0') != std::string::npos) return false;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filename.size()) {
        size_t end = filename.find('/', start);
        if (end == std::string::npos) end = filename.size();
        const std::string part = filename.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false; // climbs out of the resource folder
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) normalised += '/';
        normalised += parts[i];
    }
    return true;
}

std::string CCFileUtils::fullPathForFilename(const std::string& filename) const
{
    std::string relative;
    if (!normaliseRelativePath(filename, relative)) return std::string();
    const std::string path = m_root == "/" ? "/" + relative : m_root + "/" + relative;
    std::string target;
    if (!staysInside(path, target)) {
        debugLog("[CCFileUtils] \"%s\" leads outside the game folder (to %s): refused", filename.c_str(),
                 target.c_str());
        return std::string();
    }
    return path;
}

bool CCFileUtils::staysInside(const std::string& path, std::string& target) const
{
    // Links are followed to where they really lead; a name that does not
    // exist yet leads nowhere and is judged when it is opened.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return true;
    target = resolved;
    std::free(resolved);
    char* rootResolved = ::realpath(m_root.c_str(), nullptr);
    const std::string root = rootResolved ? std::string(rootResolved) : m_root;
    std::free(rootResolved);
    if (root == "/") return true;
    return target.size() > root.size() && target.compare(0, root.size(), root) == 0 && target[root.size()] == '/';
}

bool CCFileUtils::isFileExist(const std::string& filename) const
{
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CCFileUtils::getFileData(const std::string& filename, std::vector<unsigned char>& data) const
{
    data.clear();
    const std::string path = fullPathForFilename(filename);
    std::string content;
    if (path.empty() || !RegularFile::read(path, content)) return false;
    data.assign(content.begin(), content.end());
    return true;
}

std::string CCFileUtils::getStringFromFile(const std::string& filename) const
{
    const std::string path = fullPathForFilename(filename);
    std::string content;
    if (path.empty() || !RegularFile::read(path, content)) return std::string();
    return content;
}

} // namespace engine
