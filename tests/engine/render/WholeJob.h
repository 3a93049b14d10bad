#pragma once

// A band decoder's job for the whole of a picture, as tests of the decoder
// and of the picture uploads set it.
#include "engine/render/BandDecoder.h"

#include <cstdint>
#include <string>

namespace render_test {

inline engine::BandDecoder::Job wholeJob(uint64_t id, const std::string& path, unsigned int width,
                                         unsigned int height)
{
    engine::BandDecoder::Job job;
    job.id = id;
    job.path = path;
    job.width = width;
    job.height = job.untilRow = height;
    return job;
}

} // namespace render_test
