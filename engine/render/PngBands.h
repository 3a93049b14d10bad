#pragma once

// Decodes a PNG a band of rows at a time, so that a large picture never
// sits in memory whole on its way to the GPU. Only the common exporter
// form is taken: 8 bits a channel, RGB or RGBA, not interlaced, no
// transparent colour; anything else is left to the whole-picture decoder.
#include <cstddef>
#include <cstdint>
#include <functional>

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

} // namespace PngBands
} // namespace engine
