#pragma once

// A picture file below the game folder decoded the player's ways: whole
// (decoded now), or a band of rows at a time (decoded on use), both giving
// premultiplied RGBA rows from the top.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/CCTexture2D.h"

namespace render_test {

struct Bands {
    std::vector<std::pair<unsigned int, unsigned int>> rows; // first row, count
    std::vector<uint8_t> bytes;
};

// The bands a picture decoded on use hands out, `rowsAtOnce` rows at a time;
// false when it cannot be decoded so.
inline bool decodeInBands(const std::string& name, unsigned int rowsAtOnce, Bands& out)
{
    auto* texture = new engine::CCTexture2D();
    bool decoded = false;
    if (texture->initWithImageFileDecodedOnUse(name)) {
        const size_t rowBytes = static_cast<size_t>(texture->getPixelsWide()) * 4;
        decoded = texture->decodeInBands(rowsAtOnce, [&](unsigned int first, unsigned int count, const uint8_t* rgba) {
            out.rows.emplace_back(first, count);
            out.bytes.insert(out.bytes.end(), rgba, rgba + rowBytes * count);
        });
    }
    texture->release();
    return decoded;
}

// The picture decoded now; empty when it cannot be.
inline std::vector<uint8_t> decodedWhole(const std::string& name)
{
    auto* texture = new engine::CCTexture2D();
    std::vector<uint8_t> pixels;
    if (texture->initWithImageFile(name)) pixels = texture->pixels();
    texture->release();
    return pixels;
}

inline std::vector<uint8_t> premultiplied(std::vector<uint8_t> rgba)
{
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * rgba[i + 3] + 127) / 255);
    return rgba;
}

// The most two pictures differ in a channel; -1 when their sizes differ.
inline int difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size()) return -1;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

} // namespace render_test
