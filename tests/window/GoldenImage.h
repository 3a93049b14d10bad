#pragma once

// Comparison of drawn pixels with the committed PNGs under tests/golden.
// QZ_UPDATE_GOLDEN=1 rewrites the PNG instead of comparing.
#include <cstdint>
#include <string>
#include <vector>

namespace golden_image {

// How far drawn pixels may stray from the committed ones.
struct Tolerance {
    // Channels may differ by this much (rasterisers round differently)...
    int channel = 8;
    // ...and this share of pixels may differ more (edges of rotated quads).
    double outlierShare = 0.002;
};

// Share of the pixels of two same-sized RGBA images that differ by more than
// `channel` in a colour channel; 1 when the sizes differ.
double outlierShare(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, int channel);

// Compares tightly packed RGBA rows (top row first) with tests/golden/<name>.png
// (name like "engine/scene"); on a mismatch the actual image is written to the
// temporary folder and named in the failure.
void expectMatchesGolden(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba,
                         const Tolerance& tolerance = {});

} // namespace golden_image
