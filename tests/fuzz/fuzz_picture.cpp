// The band decoders of pictures, every form: any file is decoded band by
// band or refused; its bands follow each other, the same whatever their
// size; and a PNG or JPEG gives what SDL_image (over the same libraries)
// gives for the whole picture.
#include "engine/render/ImageFile.h"
#include "engine/render/PictureBands.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Straight RGBA rows of the whole picture as SDL_image decodes it; empty when
// it does not, or decodes it as other than 24 or 32 bits a pixel.
std::vector<uint8_t> wholeDecode(const uint8_t* data, size_t size, int& bitsPerPixel)
{
    std::vector<uint8_t> rgba;
    SDL_Surface* image = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (!image) return rgba;
    bitsPerPixel = image->format->BitsPerPixel;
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

// The picture in bands of `rows` rows; false when it is not decoded.
bool bands(const uint8_t* data, size_t size, unsigned int width, unsigned int height, unsigned int rows,
           std::vector<uint8_t>& out)
{
    using namespace engine;
    unsigned int nextRow = 0;
    const auto result = PictureBands::decode(
        PictureSource(std::string(reinterpret_cast<const char*>(data), size)), width, height, rows,
        [&](unsigned int first, unsigned int count, uint8_t* rgba) {
            if (first != nextRow || count == 0 || count > rows || first + count > height) std::abort();
            nextRow = first + count;
            out.insert(out.end(), rgba, rgba + static_cast<size_t>(width) * 4 * count);
        });
    if (result != PictureBands::Result::Decoded) return false;
    if (nextRow != height) std::abort();
    return true;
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
    std::vector<uint8_t> byBands;
    if (!bands(data, size, width, height, 7, byBands)) return 0;
    std::vector<uint8_t> byRows;
    if (!bands(data, size, width, height, 1, byRows) || byRows != byBands) std::abort();
    PictureBands::Form form = PictureBands::Form::Png;
    PictureBands::formOf(data, size, form);
    // GIF and BMP decoders of SDL_image's own read damage in ways of their own.
    if (form != PictureBands::Form::Png && form != PictureBands::Form::Jpeg) return 0;
    int bitsPerPixel = 0;
    const std::vector<uint8_t> whole = wholeDecode(data, size, bitsPerPixel);
    // SDL_image took a CMYK JPEG's inks for colours.
    if (form == PictureBands::Form::Jpeg && bitsPerPixel != 24) return 0;
    if (!whole.empty() && whole != byBands) std::abort();
    return 0;
}
