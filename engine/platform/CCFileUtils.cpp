#include "engine/platform/CCFileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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
    if (m_root == "/") return "/" + relative;
    return m_root + "/" + relative;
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
    if (!isFileExist(filename)) return false;
    std::ifstream in(fullPathForFilename(filename), std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string CCFileUtils::getStringFromFile(const std::string& filename) const
{
    std::vector<unsigned char> data;
    if (!getFileData(filename, data)) return std::string();
    return std::string(data.begin(), data.end());
}

} // namespace engine
