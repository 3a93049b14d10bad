#pragma once

// The rows of one slice of an interlaced picture, which a sweep of the
// picture's data fills a pass at a time. Each row is made when the sweep
// first reads into it, so that what is held follows the data decoded, never
// the size a header declares.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DecodeMemory.h"

namespace engine {

class SliceRows {
public:
    // Rows first .. first + count - 1 of `rowBytes` bytes each, none made yet.
    void begin(unsigned int first, unsigned int count, size_t rowBytes);
    unsigned int first() const { return m_first; }
    unsigned int count() const { return static_cast<unsigned int>(m_rows.size()); }
    bool holds(unsigned int y) const { return y >= m_first && y - m_first < m_rows.size(); }
    // Row `y` of the slice, made (zeroed) at the first call.
    uint8_t* row(unsigned int y);
    // Rows y .. y + count - 1 one after the other into `out` (a row never made is zero).
    void copy(unsigned int y, unsigned int count, uint8_t* out) const;
    void clear();

private:
    std::vector<std::vector<uint8_t>> m_rows;
    unsigned int m_first = 0;
    size_t m_rowBytes = 0;
    DecodeMemory::Hold m_held;
};

} // namespace engine
