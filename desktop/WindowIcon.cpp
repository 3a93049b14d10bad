#include "desktop/WindowIcon.h"

#include <SDL.h>

#include <cmath>

namespace WindowIcon {

namespace {

constexpr float kCornerRadius = 6.0f;

// The pixel centre (x, y) lies inside the rounded square filling the icon.
bool insideRoundedSquare(float x, float y)
{
    const float low = kCornerRadius;
    const float high = kSize - kCornerRadius;
    const float dx = x < low ? low - x : (x > high ? x - high : 0.0f);
    const float dy = y < low ? low - y : (y > high ? y - high : 0.0f);
    return dx * dx + dy * dy <= kCornerRadius * kCornerRadius;
}

// The play triangle: a vertical left edge, its tip on the middle row.
bool insideTriangle(float x, float y)
{
    const float left = 11.0f;
    const float tip = 24.0f;
    const float middle = kSize / 2.0f;
    const float halfHeight = 8.0f;
    if (x < left || x > tip) return false;
    // The half height shrinks linearly from the left edge to the tip.
    const float allowed = halfHeight * (tip - x) / (tip - left);
    return std::fabs(y - middle) <= allowed;
}

} // namespace

std::vector<std::uint8_t> pixels()
{
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            const float x = column + 0.5f;
            const float y = row + 0.5f;
            if (!insideRoundedSquare(x, y)) continue; // stays fully transparent
            std::uint8_t* pixel = &image[(static_cast<std::size_t>(row) * kSize + column) * 4];
            if (insideTriangle(x, y)) {
                pixel[0] = 255;
                pixel[1] = 255;
                pixel[2] = 255;
            } else {
                pixel[0] = 32;
                pixel[1] = 96;
                pixel[2] = 192;
            }
            pixel[3] = 255;
        }
    }
    return image;
}

bool apply(SDL_Window* window)
{
    if (!window) return false;
    std::vector<std::uint8_t> image = pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.data(), kSize, kSize, 32, kSize * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

} // namespace WindowIcon
