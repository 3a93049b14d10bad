#pragma once

// The bytes of a picture file as its decoder reads them: the file itself,
// read a window at a time where the decoder is (so a large file never sits
// in memory whole), or bytes already in memory. A read past the end fails,
// and a decoder takes that as damage. Holds no state shared with other
// sources: a decoder may read on any one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RegularFile.h"
#include "engine/render/DecodeMemory.h"

namespace engine {

class PictureSource {
public:
    PictureSource() = default;
    explicit PictureSource(std::string bytes);
    // A regular file open for reading, `size` bytes long when it was checked.
    PictureSource(RegularFile::Descriptor file, size_t size);
    PictureSource(PictureSource&&) noexcept = default;
    PictureSource& operator=(PictureSource&&) noexcept = default;

    size_t size() const { return m_size; }
    // `length` bytes from `offset` into `out`; false when the file holds
    // fewer (it may have shrunk since it was checked) or a read fails.
    bool read(size_t offset, size_t length, void* out);
    // Lets go of the file and of what was read of it.
    void close();

private:
    bool readFile(size_t offset, size_t length, uint8_t* out);

    std::string m_bytes;
    RegularFile::Descriptor m_file;
    size_t m_size = 0;
    // A window of the file: its bytes from m_windowAt on.
    std::vector<uint8_t> m_window;
    size_t m_windowAt = 0;
    DecodeMemory::Hold m_held; // the bytes in memory, or the window
};

} // namespace engine
