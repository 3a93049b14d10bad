#pragma once

// Decodes a PNG a band of rows at a time, so that a large picture never
// sits in memory whole on its way to the GPU. Only the common exporter
// form is taken: 8 bits a channel, RGB or RGBA, not interlaced, no
// transparent colour; anything else is left to the whole-picture decoder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DecodeMemory.h"

namespace engine {
namespace PngBands {

// Straight RGBA rows firstRow .. firstRow + rowCount - 1, tightly packed; the
// bytes may be changed and are only valid during the call.
using Band = std::function<void(unsigned int firstRow, unsigned int rowCount, uint8_t* rgba)>;

enum class Result {
    Decoded,
    NotThisForm, // nothing handed out: decode the whole picture instead
    Damaged,     // some bands may have been handed out before the damage
};

// `data` holds a whole PNG file declaring width x height pixels.
Result decode(const unsigned char* data, size_t size, unsigned int width, unsigned int height,
              unsigned int rowsAtOnce, const Band& band);

// The same decode, a band per call, for work spread over several frames:
// the reader keeps its place (and the file, and the decoder's state) between
// calls.
class Reader {
public:
    // `data` holds a whole PNG file declaring width x height pixels.
    Reader(std::string data, unsigned int width, unsigned int height);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Hands out the next band, of at most `rows` rows (at least one).
    // Decoded while the picture goes on well (see done()); NotThisForm or
    // Damaged as for `decode`, and the reader is of no further use.
    Result next(unsigned int rows, const Band& band);
    bool done() const { return m_nextRow >= m_height; }
    unsigned int rowsHandedOut() const { return m_nextRow; }

private:
    struct Decoder;

    Result open();
    // The file and the decoder go as soon as they are of no further use.
    void close();

    std::string m_data;
    DecodeMemory::Hold m_dataHold;
    unsigned int m_width;
    unsigned int m_height;
    unsigned int m_nextRow = 0;
    Result m_failure = Result::Decoded;
    std::unique_ptr<Decoder> m_decoder;
    std::vector<uint8_t> m_buffer;
    DecodeMemory::Hold m_bufferHold;
};

} // namespace PngBands
} // namespace engine
