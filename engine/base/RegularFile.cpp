/*
 * Opens and reads files only when they are regular files. open refuses empty paths and paths with
 * a NUL, opens read-only without blocking, and hands the descriptor to adopt, which checks it with
 * fstat and turns blocking back on. read by path opens the file and then reads by descriptor. That
 * refuses a size over the limit from fstat, and refuses it again when readHead finds more bytes
 * than allowed. Descriptor closes what it holds unless release hands it on.
 */
#include "engine/base/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace RegularFile {

namespace {

// The text is stored only when the caller passed somewhere to put it.
void setError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

} // namespace

Descriptor::~Descriptor()
{
    if (m_fd >= 0) ::close(m_fd);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // Without this check a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

// After this the holder owns nothing, so its destructor closes nothing.
int Descriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int open(const std::string& path, std::string* error)
{
    // c_str would cut the path at an embedded NUL and open a different name, so such paths fail as
    // ENOENT before any system call.
    if (path.empty() || path.find('\0') != std::string::npos) {
        setError(error, std::strerror(ENOENT));
        return -1;
    }
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setError(error, std::strerror(errno));
        return -1;
    }
    return adopt(fd, error);
}

int adopt(int opened, std::string* error)
{
    // From here the Descriptor owns the number, so each failing return below closes it; only the
    // success path releases it to the caller.
    Descriptor fd(opened);
    if (fd.get() < 0) {
        setError(error, std::strerror(EBADF));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        setError(error, std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, "not a regular file");
        return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // Clearing O_NONBLOCK makes later reads wait normally instead of failing with EAGAIN.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        setError(error, std::strerror(errno));
        return -1;
    }
    return fd.release();
}

bool read(const std::string& path, std::string& content, std::string* error, size_t maxBytes)
{
    content.clear();
    // When open fails, get() is -1 and the read is skipped; otherwise the file is closed on
    // return.
    const Descriptor fd(open(path, error));
    return fd.get() >= 0 && read(fd.get(), content, error, maxBytes);
}

bool read(int fd, std::string& content, std::string* error, size_t maxBytes)
{
    struct stat info {};
    // When fstat fails this early refusal is skipped, and readHead's spare byte still enforces the
    // limit.
    if (::fstat(fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        content.clear();
        setError(error, "larger than " + std::to_string(maxBytes) + " bytes");
        return false;
    }
    bool more = false;
    if (!readHead(fd, content, maxBytes, more, error)) return false;
    if (!more) return true;
    // It grew beyond the limit while it was read.
    content.clear();
    setError(error, "larger than " + std::to_string(maxBytes) + " bytes");
    return false;
}

bool readHead(int fd, std::string& content, size_t maxBytes, bool& more, std::string* error)
{
    content.clear();
    more = false;
    struct stat info {};
    const size_t hint = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    // The size is a hint only: the file may grow or shrink while it is read.
    // Reads go straight into the string, which grows only when the file did.
    // One byte past the limit shows that more follows.
    const size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    size_t used = 0;
    try {
        // For a stated size of 100 the buffer starts at 101: one read fills 100 bytes and the next
        // returns 0, so end of file is seen without growing.
        content.resize(std::min(hint + 1, room));
        for (;;) {
            // A full buffer doubles, to at least 4096 bytes and at most room, so 101 bytes become
            // 4096.
            if (used == content.size()) content.resize(std::min(std::max<size_t>(content.size() * 2, 4096), room));
            const ssize_t n = ::read(fd, &content[used], content.size() - used);
            if (n < 0) {
                // A read cut short by a signal is retried rather than reported.
                if (errno == EINTR) continue;
                setError(error, std::strerror(errno));
                content.clear();
                return false;
            }
            if (n == 0) break;
            used += static_cast<size_t>(n);
            // Only the spare byte past maxBytes can get here; it is dropped and reported through
            // more.
            if (used > maxBytes) {
                more = true;
                used = maxBytes;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        // Swapping with an empty string frees the buffer, which clear alone would keep.
        std::string().swap(content);
        return false;
    }
    content.resize(used);
    return true;
}

} // namespace RegularFile
} // namespace engine
