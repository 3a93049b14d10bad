#pragma once

// Writes the coefficients a JPEG decoder has read whole (every scan of a
// picture of several: a progressive one, or one of a scan a component) as a
// JPEG of one scan in memory, without loss: the same coefficients, sampling
// and quantization tables, in Huffman codes made for them. Decoding the
// written file gives the pixels the decoder's own coefficients give once
// every coefficient is complete (no smoothing of missing ones applies), so
// the coefficients may go before the picture's rows are made. Limits: 8-bit
// pictures (as libjpeg here reads); coefficients outside what one scan's
// codes may hold, or a file that would pass its bound, are refused.
#include <cstddef>
#include <string>

#include "engine/render/DecodeMemory.h"

struct jpeg_decompress_struct;
struct jvirt_barray_control;

namespace engine {
namespace JpegOneScan {

// The file of one scan for `coefficients` (jpeg_read_coefficients' of
// `read`, whose input is complete) into `out`, counted in `held` as it
// grows; false, with `out` empty, when it would pass `bound` bytes or the
// coefficients cannot be written so.
bool write(jpeg_decompress_struct& read, jvirt_barray_control** coefficients, size_t bound, std::string& out,
           DecodeMemory::Hold& held);

} // namespace JpegOneScan
} // namespace engine
