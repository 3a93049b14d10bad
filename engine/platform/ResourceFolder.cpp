#include "engine/platform/ResourceFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinks = 40;

// Folders are opened for search only, as the system walks a name: a folder
// that others may search but not list is passed through as by `cat`.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Pushes the parts of `path` so that the first part is taken first.
void pushParts(const std::string& path, std::vector<std::string>& pending)
{
    size_t end = path.size();
    while (end > 0) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (end > start) pending.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        end = slash;
    }
}

bool readLink(int folder, const std::string& name, std::string& target)
{
    char buffer[4096];
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
    target.assign(buffer, static_cast<size_t>(length));
    return true;
}

ResourceFolder::Found result(ResourceFolder::Kind kind)
{
    ResourceFolder::Found found;
    found.kind = kind;
    return found;
}

ResourceFolder::Found refused(const std::string& link)
{
    ResourceFolder::Found found = result(ResourceFolder::Kind::Refused);
    found.link = link;
    return found;
}

// A look-up below the game folder that failed with `error`: no such name, or
// one that is there but cannot be reached; the system's reason either way.
ResourceFolder::Found failed(int error)
{
    const bool missing = error == ENOENT || error == ENOTDIR;
    ResourceFolder::Found found = result(missing ? ResourceFolder::Kind::Missing : ResourceFolder::Kind::Unreadable);
    found.error = std::strerror(error);
    return found;
}

// The folder a name ends at. Whether names in it can be looked up is judged
// by looking one up, as every read below it does: a folder that may be
// searched but not listed serves, one that may be listed but not searched
// does not.
ResourceFolder::Found folder(int fd)
{
    ResourceFolder::Found found = result(ResourceFolder::Kind::Folder);
    struct stat info {};
    if (::fstatat(fd, ".", &info, AT_SYMLINK_NOFOLLOW) != 0) found.error = std::strerror(errno);
    return found;
}

} // namespace

int ResourceFolder::descriptor() const
{
    const std::lock_guard<std::mutex> lock(m_openLock);
    if (m_descriptor.get() >= 0) return m_descriptor.get();
    RegularFile::Descriptor opened(::open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (opened.get() < 0 || ::fstat(opened.get(), &info) != 0) return -1;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_descriptor = std::move(opened);
    return m_descriptor.get();
}

bool ResourceFolder::isTheFolder(int folder) const
{
    struct stat info {};
    return ::fstat(folder, &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode;
}

ResourceFolder::Found ResourceFolder::find(const std::string& relative, bool open) const
{
    const int root = descriptor();
    if (root < 0) return failed(errno);

    std::vector<std::string> pending; // the parts still to walk, the next one last
    pushParts(relative, pending);
    // The folders walked so far, the deepest last: below the game folder while
    // `inside`, else from the file system's root, where an absolute link led.
    std::vector<RegularFile::Descriptor> folders;
    bool inside = true;
    int links = 0;
    std::string lastLink; // the names hold no "..": only a link's target climbs
    std::string leftBy;   // the absolute link that led out of the folder
    while (!pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            if (!inside) {
                if (folders.size() > 1) folders.pop_back(); // ".." of the root is the root
                continue;
            }
            if (folders.empty()) return refused(lastLink);
            folders.pop_back();
            continue;
        }
        const int at = folders.empty() ? root : folders.back().get();
        if (!inside || !pending.empty()) {
            // A folder on the way, opened as it is, never through a link.
            // Outside, any folder may be on the way back in: the game folder
            // is known by its identity, whatever name leads to it.
            RegularFile::Descriptor folder(::openat(at, part.c_str(), kFolderFlags));
            if (folder.get() >= 0) {
                if (!inside && isTheFolder(folder.get())) {
                    inside = true;
                    folders.clear();
                } else {
                    folders.push_back(std::move(folder));
                }
                continue;
            }
            if (errno != ENOTDIR && errno != ELOOP) return inside ? failed(errno) : refused(leftBy);
        } else {
            // The last part: looked at before anything is opened, so that a
            // FIFO or device is never opened.
            struct stat info {};
            if (::fstatat(at, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return failed(errno);
            if (S_ISREG(info.st_mode)) {
                if (!open) return result(Kind::Regular);
                const int fd = ::openat(at, part.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
                if (fd < 0) {
                    // Swapped for a link since it was looked at: not what was found.
                    if (errno == ELOOP) return failed(ENOENT);
                    return failed(errno); // gone meanwhile, no permission, no descriptor left...
                }
                // Checked again on what was opened: it may have been swapped meanwhile.
                Found found = result(Kind::Regular);
                found.file = RegularFile::Descriptor(RegularFile::adopt(fd));
                if (found.file.get() < 0) found.kind = Kind::NotRegular;
                return found;
            }
            if (S_ISDIR(info.st_mode)) {
                const RegularFile::Descriptor found(::openat(at, part.c_str(), kFolderFlags));
                return found.get() >= 0 ? folder(found.get()) : failed(errno);
            }
            if (!S_ISLNK(info.st_mode)) return result(Kind::NotRegular);
        }
        std::string target;
        if (!readLink(at, part, target)) // a file where a folder should be
            return inside ? failed(ENOTDIR) : refused(leftBy);
        if (++links > kMaxLinks) return failed(ELOOP);
        lastLink = part + " -> " + target;
        if (target.front() == '/') {
            // Walked from the file system's root until it comes back into the folder.
            if (inside) leftBy = lastLink;
            inside = false;
            folders.clear();
            folders.emplace_back(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (folders.back().get() < 0) return refused(leftBy);
            if (isTheFolder(folders.back().get())) {
                inside = true;
                folders.clear();
            }
        }
        // A relative target that climbs above the folder is refused when its ".." is walked.
        pushParts(target, pending);
    }
    // The name ends at a folder, or never came back into the game folder.
    if (!inside) return refused(leftBy);
    return folder(folders.empty() ? root : folders.back().get());
}

} // namespace engine
