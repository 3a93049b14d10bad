/*
 * Finds resource files for the whole program: a name is first normalised lexically, refusing
 * absolute names, NUL bytes and climbs above the root, then resolved through the current
 * ResourceFolder snapshot, which setResourceRoot swaps atomically. find logs refusals and examine
 * does not. openFile, getFileData and getStringFromFile read only through the descriptor that
 * look-up opened.
 */
#include "engine/platform/CCFileUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/ResourceFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<CCFileUtils> g_fileUtils;

// Size above one keeps a lone "/", so "///" becomes "/" rather than empty.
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
    // Falls back to "." when the working directory cannot be read.
    setResourceRoot(error ? std::string(".") : current.string());
}

CCFileUtils::~CCFileUtils() = default;

void CCFileUtils::setResourceRoot(const std::string& folder)
{
    m_root = folder.empty() ? std::string(".") : withoutTrailingSlash(folder);
    // Readers load m_folder atomically, so each look-up sees either the old folder or the new one,
    // whole.
    std::atomic_store(&m_folder, std::shared_ptr<const ResourceFolder>(std::make_shared<ResourceFolder>(m_root)));
}

bool CCFileUtils::normaliseRelativePath(const std::string& filename, std::string& normalised)
{
    normalised.clear();
    if (filename.empty() || filename.front() == '/' || filename.find('\0') != std::string::npos) return false;
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= takes the text after the last slash as a final part even when empty. Example:
    // "a/./b/../c/" yields parts [a], [a,b], [a], [a,c] and the result "a/c".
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
    // A name that reduces to nothing, such as "./" or "a/..", is refused as well.
    if (parts.empty()) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) normalised += '/';
        normalised += parts[i];
    }
    return true;
}

ResourceFolder::Found CCFileUtils::lookUp(const std::string& filename, bool open) const
{
    std::string relative;
    if (!normaliseRelativePath(filename, relative)) {
        ResourceFolder::Found refused;
        refused.kind = ResourceFolder::Kind::Refused;
        return refused;
    }
    // The snapshot is loaded once per call, so one look-up never mixes two folders.
    return std::atomic_load(&m_folder)->find(relative, open);
}

ResourceFolder::Found CCFileUtils::find(const std::string& filename, Lookup lookup) const
{
    ResourceFolder::Found found = lookUp(filename, lookup == Lookup::Open);
    if (found.kind == ResourceFolder::Kind::Refused)
        debugLog("[CCFileUtils] \"%s\" leads outside the game folder (through %s): refused", filename.c_str(),
                 found.link.c_str());
    return found;
}

ResourceFolder::Found CCFileUtils::examine(const std::string& filename) const
{
    return lookUp(filename, true);
}

bool CCFileUtils::isFileExist(const std::string& filename) const
{
    // Check passes open as false. Only a regular file counts, so folders, FIFOs, unreadable and
    // refused names give false.
    return find(filename, Lookup::Check).kind == ResourceFolder::Kind::Regular;
}

RegularFile::Descriptor CCFileUtils::openFile(const std::string& filename, bool* exists, std::string* error) const
{
    ResourceFolder::Found found = find(filename, Lookup::Open);
    const bool unreadable = found.kind == ResourceFolder::Kind::Unreadable;
    // Unreadable counts as existing, so callers can tell a permission or link-loop failure from an
    // absent name.
    if (exists) *exists = found.kind == ResourceFolder::Kind::Regular || unreadable;
    // The error text is written only when no descriptor came back.
    if (error && found.file.get() < 0) {
        switch (found.kind) {
        case ResourceFolder::Kind::Folder:
        case ResourceFolder::Kind::NotRegular: *error = "not a regular file"; break;
        case ResourceFolder::Kind::Refused: *error = "not a file below the game folder"; break;
        // A failure without a system message reads as the ENOENT text.
        default: *error = found.error.empty() ? std::strerror(ENOENT) : found.error; break;
        }
    }
    return std::move(found.file);
}

bool CCFileUtils::getFileData(const std::string& filename, std::vector<unsigned char>& data) const
{
    // Cleared first, so every failure leaves data empty.
    data.clear();
    const RegularFile::Descriptor file = openFile(filename);
    std::string content;
    if (file.get() < 0 || !RegularFile::read(file.get(), content)) return false;
    data.assign(content.begin(), content.end());
    return true;
}

std::string CCFileUtils::getStringFromFile(const std::string& filename) const
{
    const RegularFile::Descriptor file = openFile(filename);
    std::string content;
    if (file.get() < 0 || !RegularFile::read(file.get(), content)) return std::string();
    return content;
}

} // namespace engine
