#pragma once

// Decodes a PNG a band of rows at a time, so that a large picture never
// sits in memory whole on its way to the GPU. Every form a PNG may take
// comes out as 8-bit straight RGBA: palettes, grey and a transparent colour
// are expanded, 16-bit channels cut to 8. An interlaced picture spreads
// every band over all its passes, so it is read in sweeps: each sweep reads
// the file from its start and keeps the rows of one slice of the picture
// (an eighth of it), which then goes out a band at a time.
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
    NotThisForm, // not a PNG: nothing handed out; another decoder may take it
    Damaged,     // some bands may have been handed out before the damage
};

// Whether `data` starts as a PNG file does.
bool isPng(const unsigned char* data, size_t size);

// `data` holds a whole PNG file declaring width x height pixels.
Result decode(const unsigned char* data, size_t size, unsigned int width, unsigned int height,
              unsigned int rowsAtOnce, const Band& band);

// The same decode, a part per call, for work spread over several frames:
// the reader keeps its place (and the file, and the decoder's state) between
// calls.
class Reader {
public:
    // `data` holds a whole PNG file declaring width x height pixels.
    Reader(std::string data, unsigned int width, unsigned int height);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Decodes about `rows` rows' worth of the picture (at least one row's
    // worth: see work()) and hands out the rows that are complete, at most
    // `rows` of them, as one band; an interlaced picture may hand out none
    // while a sweep reads its earlier passes. Decoded while the picture goes
    // on well (see done()); NotThisForm or Damaged as for `decode`, and the
    // reader is of no further use (failure() says why).
    Result next(unsigned int rows, const Band& band);
    bool done() const { return m_nextRow >= m_height; }
    unsigned int rowsHandedOut() const { return m_nextRow; }
    // The work done so far, in rows of the picture: rows decoded and rows
    // handed out (the same rows, counted once, for a picture read in one go).
    size_t work() const { return m_width ? m_workPixels / m_width : 0; }
    const std::string& failure() const { return m_failure; }

private:
    struct Decoder;

    Result fail(Result result, std::string why);
    Result open();
    // Interlaced: reads on in the sweep that fills the current slice, about
    // `workLeft` pixels' worth, and hands out rows of a complete slice.
    Result sweep(size_t workLeft, const Band& band);
    // The file and the decoder go as soon as they are of no further use.
    void close();

    std::string m_data;
    DecodeMemory::Hold m_dataHold;
    unsigned int m_width;
    unsigned int m_height;
    unsigned int m_nextRow = 0;
    size_t m_workPixels = 0;
    Result m_result = Result::Decoded;
    std::string m_failure;
    std::unique_ptr<Decoder> m_decoder;
    bool m_interlaced = false;
    // Interlaced: the slice of rows the current sweep fills (none: 0 rows),
    // complete once its sweep is over.
    unsigned int m_sliceFirst = 0;
    unsigned int m_sliceRows = 0;
    bool m_sliceReady = false;
    std::vector<uint8_t> m_buffer;
    DecodeMemory::Hold m_bufferHold;
};

} // namespace PngBands
} // namespace engine
