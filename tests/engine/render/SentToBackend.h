#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/DecodeMemory.h"

namespace render_test {

// What a backend does with a picture decoded on use: its bands, else its
// pixels whole; what it was sent, and the most the decoders held meanwhile.
inline size_t sentLikeABackend(engine::CCTexture2D& texture, std::vector<uint8_t>& sent)
{
    const size_t before = engine::DecodeMemory::held();
    engine::DecodeMemory::resetPeak();
    const size_t rowBytes = static_cast<size_t>(texture.getPixelsWide()) * 4;
    std::unique_ptr<engine::CCTexture2D::BandReader> reader = texture.bandReader();
    bool inBands = reader != nullptr;
    while (inBands && !reader->done())
        inBands = reader->next(16, [&](unsigned int, unsigned int count, const uint8_t* rgba) {
            sent.insert(sent.end(), rgba, rgba + rowBytes * count);
        });
    reader.reset();
    if (!inBands) {
        sent = texture.pixels();
        texture.pixelsUploaded();
    }
    return engine::DecodeMemory::peak() - before;
}

} // namespace render_test
