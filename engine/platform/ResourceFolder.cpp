#include "engine/platform/ResourceFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinks = 40;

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

// An absolute link target below `root` (a real path), as a name relative to
// it; false when the target is not below it.
bool belowRoot(const std::string& target, const std::string& root, std::string& relative)
{
    if (root == "/") {
        relative = target.substr(1);
        return true;
    }
    if (target.compare(0, root.size(), root) != 0) return false;
    if (target.size() == root.size()) {
        relative.clear();
        return true;
    }
    if (target[root.size()] != '/') return false;
    relative = target.substr(root.size() + 1);
    return true;
}

ResourceFolder::Found result(ResourceFolder::Kind kind)
{
    ResourceFolder::Found found;
    found.kind = kind;
    return found;
}

} // namespace

int ResourceFolder::descriptor() const
{
    if (m_descriptor.get() >= 0) return m_descriptor.get();
    m_descriptor = RegularFile::Descriptor(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (m_descriptor.get() < 0) return -1;
    char* real = ::realpath(m_folder.c_str(), nullptr);
    m_realPath = real ? std::string(real) : std::string();
    std::free(real);
    return m_descriptor.get();
}

bool ResourceFolder::nameLeadsToIt() const
{
    const int folder = descriptor();
    if (folder < 0) return true; // no folder there: nothing was found in it either
    struct stat opened {};
    struct stat named {};
    return ::fstat(folder, &opened) == 0 && ::stat(m_folder.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

ResourceFolder::Found ResourceFolder::find(const std::string& relative, bool open) const
{
    const int root = descriptor();
    if (root < 0) return result(Kind::Missing);

    std::vector<std::string> pending; // the parts still to walk, the next one last
    pushParts(relative, pending);
    std::vector<RegularFile::Descriptor> folders; // walked so far below the root, the deepest last
    int links = 0;
    std::string lastLink; // the names hold no "..": only a link's target climbs
    while (!pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            if (folders.empty()) {
                Found refused = result(Kind::Refused);
                refused.link = lastLink;
                return refused;
            }
            folders.pop_back();
            continue;
        }
        const int at = folders.empty() ? root : folders.back().get();
        if (!pending.empty()) {
            // A folder on the way: opened as it is, never through a link.
            const int folder = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (folder >= 0) {
                folders.emplace_back(folder);
                continue;
            }
            if (errno != ENOTDIR && errno != ELOOP) return result(Kind::Missing);
        } else {
            // The last part: looked at before anything is opened, so that a
            // FIFO or device is never opened.
            struct stat info {};
            if (::fstatat(at, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return result(Kind::Missing);
            if (S_ISREG(info.st_mode)) {
                if (!open) return result(Kind::Regular);
                const int fd = ::openat(at, part.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
                if (fd < 0) {
                    if (errno != EACCES && errno != EPERM) return result(Kind::Missing); // gone meanwhile
                    Found unreadable = result(Kind::Unreadable);
                    unreadable.error = std::strerror(errno);
                    return unreadable;
                }
                // Checked again on what was opened: it may have been swapped meanwhile.
                Found found = result(Kind::Regular);
                found.file = RegularFile::Descriptor(RegularFile::adopt(fd));
                if (found.file.get() < 0) found.kind = Kind::NotRegular;
                return found;
            }
            if (!S_ISLNK(info.st_mode)) return result(Kind::NotRegular);
        }
        std::string target;
        if (!readLink(at, part, target)) return result(Kind::Missing); // a file where a folder should be
        if (++links > kMaxLinks) return result(Kind::Missing);
        lastLink = part + " -> " + target;
        if (target.front() == '/') {
            std::string inside;
            if (m_realPath.empty() || !belowRoot(target, m_realPath, inside)) {
                Found refused = result(Kind::Refused);
                refused.link = lastLink;
                return refused;
            }
            folders.clear();
            target = inside;
        }
        // A relative target that climbs above the folder is refused when its ".." is walked.
        pushParts(target, pending);
    }
    return result(Kind::NotRegular); // the name ends at a folder
}

} // namespace engine
