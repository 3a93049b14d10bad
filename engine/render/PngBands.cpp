#include "engine/render/PngBands.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace PngBands {

namespace {

struct Source {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void readFrom(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "file cut short");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

void onError(png_structp png, png_const_charp message)
{
    debugLog("[CCTexture2D] damaged PNG: %s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Only plain C state lives in this frame: libpng leaves it by longjmp on damage.
Result readBands(png_structp png, png_infop info, Source* source, unsigned int width, unsigned int height,
                 unsigned int rowsAtOnce, uint8_t* buffer, const Band* band)
{
    volatile unsigned int handedOut = 0;
    if (setjmp(png_jmpbuf(png))) return handedOut == 0 ? Result::NotThisForm : Result::Damaged;
    png_set_read_fn(png, source, readFrom);
    png_read_info(png, info);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w != width || h != height || depth != 8 || interlace != PNG_INTERLACE_NONE ||
        (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGBA) || png_get_valid(png, info, PNG_INFO_tRNS))
        return Result::NotThisForm;
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (unsigned int first = 0; first < height; first += rowsAtOnce) {
        const unsigned int count = height - first < rowsAtOnce ? height - first : rowsAtOnce;
        for (unsigned int row = 0; row < count; ++row) png_read_row(png, buffer + row * rowBytes, nullptr);
        (*band)(first, count, buffer);
        handedOut = handedOut + count;
    }
    return Result::Decoded;
}

} // namespace

Result decode(const unsigned char* data, size_t size, unsigned int width, unsigned int height,
              unsigned int rowsAtOnce, const Band& band)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || width == 0 || height == 0 || rowsAtOnce == 0)
        return Result::NotThisForm;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png) return Result::NotThisForm;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result::NotThisForm;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(width) * 4 * (height < rowsAtOnce ? height : rowsAtOnce));
    Source source{data, size, 0};
    const Result result = readBands(png, info, &source, width, height, rowsAtOnce, buffer.data(), &band);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

} // namespace PngBands
} // namespace engine
