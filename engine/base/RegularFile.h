#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Opening files that may come from an untrusted folder. Only regular files
// are opened: a FIFO, device or folder under a resource's name would block
// the player or never end. The file is opened without blocking and checked
// on the open descriptor, so the check and the read see the same file.
namespace RegularFile {

// Larger files are refused: no resource of a game comes near it.
constexpr size_t kMaxBytes = size_t(256) << 20;

// An open descriptor, closed when its holder goes; -1 holds none.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    int release();

private:
    int m_fd;
};

// A descriptor open for reading (blocking again), or -1 with `error` set
// to why ("not a regular file", or the system's error text).
int open(const std::string& path, std::string* error = nullptr);
// The same check for a descriptor just opened without blocking by another
// way (relative to a folder): it is kept, blocking again, when it is a
// regular file and closed otherwise.
int adopt(int fd, std::string* error = nullptr);

// The whole file; false with `error` set when it cannot be opened, is not a
// regular file, is larger than `maxBytes` or a read fails.
bool read(const std::string& path, std::string& content, std::string* error = nullptr,
          size_t maxBytes = kMaxBytes);
// The same from a regular file already open, read from where it stands.
bool read(int fd, std::string& content, std::string* error = nullptr, size_t maxBytes = kMaxBytes);
// The first `maxBytes` of a regular file already open, read from where it
// stands; `more` tells whether anything follows them. False with `error` set
// when a read fails.
bool readHead(int fd, std::string& content, size_t maxBytes, bool& more, std::string* error = nullptr);

} // namespace RegularFile
} // namespace engine
