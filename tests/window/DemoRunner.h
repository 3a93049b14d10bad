#pragma once

// Where the bundled demo's runner shows in a captured window: the centre of
// its red body's pixels, and how many there are (few or none: it is not on
// the screen).
#include "tests/window/WindowCapture.h"

#include <cstdint>
#include <cstdlib>

namespace demo_runner {

struct Spot {
    double x = 0;
    double y = 0;
    int pixels = 0;
};

inline Spot find(const CapturedImage& image)
{
    Spot spot;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (std::abs(p[0] - 236) > 24 || std::abs(p[1] - 96) > 24 || std::abs(p[2] - 64) > 24) continue;
            spot.x += x;
            spot.y += y;
            ++spot.pixels;
        }
    }
    if (spot.pixels > 0) {
        spot.x /= spot.pixels;
        spot.y /= spot.pixels;
    }
    return spot;
}

} // namespace demo_runner
