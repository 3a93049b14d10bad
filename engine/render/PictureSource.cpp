/*
 * Serves a picture's bytes to its decoder, either from a string held in memory or from an open
 * file read through a window of at most 64 kB. A small read that falls outside the window moves
 * the window to start at that offset. Reads of 64 kB or more go straight to the file and leave the
 * window as it was. The DecodeMemory hold counts the string's size or the window's capacity.
 */
#include "engine/render/PictureSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {
// Decoders read a few bytes to a few kilobytes at a time, in order.
constexpr size_t kWindowBytes = 64 * 1024;
} // namespace

PictureSource::PictureSource(std::string bytes) : m_bytes(std::move(bytes)), m_size(m_bytes.size()), m_held(m_size)
{
}

PictureSource::PictureSource(RegularFile::Descriptor file, size_t size) : m_file(std::move(file)), m_size(size) {}

bool PictureSource::read(size_t offset, size_t length, void* out)
{
    // Written as a subtraction so that offset + length cannot overflow: with size 100, offset 90
    // and length 20, the check 20 > 10 fails the read.
    if (offset > m_size || length > m_size - offset) return false;
    if (length == 0) return true;
    // A negative descriptor means the bytes came in as a string.
    if (m_file.get() < 0) {
        std::memcpy(out, m_bytes.data() + offset, length);
        return true;
    }
    auto* bytes = static_cast<uint8_t*>(out);
    if (length >= kWindowBytes) return readFile(offset, length, bytes);
    if (offset < m_windowAt || offset + length > m_windowAt + m_window.size()) {
        // No larger than the file: a small picture holds no more than its bytes.
        const size_t window = std::min(kWindowBytes, m_size);
        // Near the end of a file the window holds only what is left: with size 100000 and offset
        // 90000, the window is 10000 bytes.
        const size_t wanted = std::min(window, m_size - offset);
        if (m_window.capacity() < window) {
            m_window.reserve(window);
            // The hold follows the capacity, and is only changed when the capacity grows.
            m_held.reset(m_window.capacity());
        }
        m_window.resize(wanted);
        m_windowAt = offset;
        if (!readFile(offset, wanted, m_window.data())) {
            // An empty window fits no later read of one byte or more, so the next read goes to the
            // file again.
            m_window.clear();
            return false;
        }
    }
    std::memcpy(bytes, m_window.data() + (offset - m_windowAt), length);
    return true;
}

bool PictureSource::readFile(size_t offset, size_t length, uint8_t* out)
{
    while (length > 0) {
        // pread may return fewer bytes than asked, so the loop goes on. An interrupted call is
        // retried, and a zero (the file shrank) or an error fails.
        const ssize_t n = ::pread(m_file.get(), out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<size_t>(n);
        length -= static_cast<size_t>(n);
    }
    return true;
}

void PictureSource::close()
{
    m_file = RegularFile::Descriptor();
    std::string().swap(m_bytes);
    std::vector<uint8_t>().swap(m_window);
    m_windowAt = 0;
    m_held.reset();
    m_size = 0;
}

} // namespace engine
