// The band decoder of pictures: any file is decoded band by band or refused,
// and what it decodes is what the whole-picture decoder gives.
#include "engine/render/ImageFile.h"
#include "engine/render/PngBands.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Straight RGBA rows of the whole picture as SDL_image decodes it; empty when it does not.
std::vector<uint8_t> wholeDecode(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> rgba;
    SDL_Surface* image = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (!image) return rgba;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    if (!converted) return rgba;
    const size_t rowBytes = static_cast<size_t>(converted->w) * 4;
    for (int row = 0; row < converted->h; ++row) {
        const auto* src = static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(row) * converted->pitch;
        rgba.insert(rgba.end(), src, src + rowBytes);
    }
    SDL_FreeSurface(converted);
    return rgba;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine;
    unsigned int width = 0;
    unsigned int height = 0;
    if (!ImageFile::declaredSize(data, size, width, height) || width == 0 || height == 0 || width > 256 ||
        height > 256)
        return 0;
    std::vector<uint8_t> bands;
    unsigned int nextRow = 0;
    const auto result = PngBands::decode(data, size, width, height, 7, [&](unsigned int first, unsigned int count,
                                                                           uint8_t* rgba) {
        if (first != nextRow || count == 0 || count > 7 || first + count > height) std::abort();
        nextRow = first + count;
        bands.insert(bands.end(), rgba, rgba + static_cast<size_t>(width) * 4 * count);
    });
    if (result != PngBands::Result::Decoded) return 0;
    if (nextRow != height) std::abort();
    const std::vector<uint8_t> whole = wholeDecode(data, size);
    if (!whole.empty() && whole != bands) std::abort();
    return 0;
}
