/*
 * Keeps each slice row as its own vector, made on first use, and keeps the DecodeMemory hold equal
 * to the bytes made so far plus the row table.
 */
#include "engine/render/SliceRows.h"

#include <cstring>

namespace engine {

void SliceRows::begin(unsigned int first, unsigned int count, size_t rowBytes)
{
    // The old slice's rows and held bytes go first, so the hold never counts both slices at once.
    clear();
    m_first = first;
    m_rowBytes = rowBytes;
    m_rows.resize(count);
    m_held.reset(m_rows.size() * sizeof(m_rows[0]));
}

uint8_t* SliceRows::row(unsigned int y)
{
    // y must lie in the slice (see holds); it is not checked here.
    std::vector<uint8_t>& row = m_rows[y - m_first];
    if (row.empty()) {
        row.assign(m_rowBytes, 0);
        m_held.reset(m_held.bytes() + m_rowBytes);
    }
    return row.data();
}

void SliceRows::copy(unsigned int y, unsigned int count, uint8_t* out) const
{
    for (unsigned int i = 0; i < count; ++i, out += m_rowBytes) {
        const std::vector<uint8_t>& row = m_rows[y + i - m_first];
        // A row never made is written as zeros without being made, so copying does not grow what
        // is held.
        if (row.empty()) std::memset(out, 0, m_rowBytes);
        else std::memcpy(out, row.data(), m_rowBytes);
    }
}

void SliceRows::clear()
{
    // Swapping with an empty vector frees the capacity as well, which clear() alone would keep.
    std::vector<std::vector<uint8_t>>().swap(m_rows);
    m_held.reset();
}

} // namespace engine
