#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace render_test {

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a PNG whose pixel (x, y) (y = 0 at the top) is pixel(x, y).
inline bool writePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& pixel)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    auto* bytes = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            uint8_t* p = bytes + y * surface->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Writes tightly packed RGBA rows (top row first) as a PNG.
inline bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    return writePng(path, width, height, [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    });
}

// Reads a PNG as tightly packed RGBA rows (top row first); false when unreadable.
inline bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * width * 4], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace render_test
