/*
 * Carries out the atomic replace and the whole-file read: write fills a unique temporary beside
 * the target, flushes it, lets the callback veto, renames it over the target and flushes the
 * folder so the rename survives a crash; any failure after the temporary exists removes it.
 */
#include "engine/base/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace AtomicFile {

namespace {

// write may take fewer bytes than asked or stop on a signal, so this loops until done, retrying
// only on EINTR.
bool writeAll(int fd, const std::string& content)
{
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent, which means the working folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool write(const std::string& path, const std::string& content, std::string* error,
           const std::function<bool(std::string& reason)>& beforeReplacing)
{
    const std::filesystem::path target(path);
    std::error_code folderError;
    // The error is only kept here: a missing folder makes mkstemp fail next, and this reason is
    // reported then.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), folderError);

    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // A folder that could not be made explains more than the file that then could not be.
        if (error) *error = folderError ? folderError.message() : std::strerror(errno);
        return false;
    }
    // mkstemp creates the file readable by its owner only; fchmod gives the new file ordinary
    // permissions.
    bool ok = writeAll(fd, content) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // errno is taken now because close below may overwrite it.
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) { // some file systems report a full disk only here
        ok = false;
        failure = errno;
    }
    std::string refused;
    if (ok && beforeReplacing && !beforeReplacing(refused)) {
        ::unlink(temporary.c_str());
        if (error) *error = refused;
        return false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        if (error) *error = std::strerror(failure);
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

bool read(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}

} // namespace AtomicFile
} // namespace engine
