#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/DecodeMemory.h"

namespace render_test {

// What a backend does with a picture decoded on use: its bands, else its
// pixels whole; what it was sent, and the most the decoders held meanwhile.
// `withStorage`, when given, gets the most held once the backend's own copy
// of the picture is counted from where a backend makes it: with the first
// band (with the pixels, for a picture sent whole).
inline size_t sentLikeABackend(engine::CCTexture2D& texture, std::vector<uint8_t>& sent,
                               size_t* withStorage = nullptr)
{
    const size_t before = engine::DecodeMemory::held();
    engine::DecodeMemory::resetPeak();
    const size_t rowBytes = static_cast<size_t>(texture.getPixelsWide()) * 4;
    const size_t storage = rowBytes * texture.getPixelsHigh();
    size_t beforeStorage = 0;
    bool storageMade = false;
    std::unique_ptr<engine::CCTexture2D::BandReader> reader = texture.bandReader();
    bool inBands = reader != nullptr;
    while (inBands && !reader->done())
        inBands = reader->next(16, [&](unsigned int, unsigned int count, const uint8_t* rgba) {
            if (!storageMade) {
                // Up to here without the copy; from here on with it.
                beforeStorage = engine::DecodeMemory::peak() - before;
                engine::DecodeMemory::resetPeak();
                storageMade = true;
            }
            sent.insert(sent.end(), rgba, rgba + rowBytes * count);
        });
    reader.reset();
    if (!inBands) {
        sent = texture.pixels();
        texture.pixelsUploaded();
        storageMade = !sent.empty();
    }
    const size_t after = engine::DecodeMemory::peak() - before;
    if (withStorage) *withStorage = storageMade ? std::max(beforeStorage, after + storage) : after;
    return std::max(beforeStorage, after);
}

} // namespace render_test
