#pragma once

// PNG files in every form a file may take (bit depths, grey, palette, a
// transparent colour, interlacing), written with libpng, each with the
// straight RGBA pixels a decoder must give for it; and a file whose header
// declares more pixels than its data holds.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace render_test {

struct PngForm {
    const char* name;
    int colourType; // PNG_COLOR_TYPE_*
    int depth;      // bits a channel (or a palette index)
    bool transparentColour = false;
    bool interlaced = false;
};

inline const std::vector<PngForm>& everyPngForm()
{
    static const std::vector<PngForm> forms = {
        {"8-bit RGBA", PNG_COLOR_TYPE_RGBA, 8},
        {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8},
        {"16-bit RGBA", PNG_COLOR_TYPE_RGBA, 16},
        {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16},
        {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8},
        {"2-bit grey", PNG_COLOR_TYPE_GRAY, 2},
        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"4-bit palette with alphas", PNG_COLOR_TYPE_PALETTE, 4, true},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, true},
        {"grey with a transparent colour", PNG_COLOR_TYPE_GRAY, 8, true},
        {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, false, true},
        {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"interlaced 16-bit grey with a transparent colour", PNG_COLOR_TYPE_GRAY, 16, true, true},
    };
    return forms;
}

namespace png_forms_detail {

struct File {
    explicit File(const std::string& path) : handle(std::fopen(path.c_str(), "wb")) {}
    ~File()
    {
        if (handle) std::fclose(handle);
    }
    std::FILE* handle;
};

// Blocks of 8 x 8 pixels, so the files stay small the way atlas sheets do.
inline unsigned int level(unsigned int x, unsigned int y, unsigned int salt)
{
    return ((x / 8) * 37 + (y / 8) * 91 + salt * 53) & 0xFF;
}

} // namespace png_forms_detail

// Writes a width x height picture in `form` to `path`; the straight RGBA
// pixels it stands for go to `rgba`. False when it cannot be written.
inline bool writePngForm(const std::string& path, unsigned int width, unsigned int height, const PngForm& form,
                         std::vector<uint8_t>& rgba)
{
    using png_forms_detail::level;
    png_forms_detail::File file(path);
    if (!file.handle) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.handle);
    png_set_IHDR(png, info, width, height, form.depth, form.colourType,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const bool palette = form.colourType == PNG_COLOR_TYPE_PALETTE;
    const bool grey = (form.colourType & PNG_COLOR_MASK_COLOR) == 0;
    const bool alpha = (form.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    const unsigned int paletteSize = 1u << form.depth;
    const unsigned int greyLevels = grey && form.depth < 8 ? (1u << form.depth) : 256;
    std::vector<png_color> colours(palette ? paletteSize : 0);
    std::vector<png_byte> alphas(colours.size());
    for (unsigned int i = 0; i < colours.size(); ++i) {
        colours[i] = {png_byte(i * 29), png_byte(255 - i * 13), png_byte(i * 7 + 40)};
        alphas[i] = png_byte(i * 255 / (paletteSize - 1));
    }
    // The transparent colour: a grey level or colour that only the keyed pixels have.
    png_color_16 key{};
    key.gray = form.depth == 16 ? 0x1234 : 0;
    key.red = 0;
    key.green = 0;
    key.blue = 1;
    if (palette) {
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        if (form.transparentColour) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (form.transparentColour) {
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    if (form.depth < 8) png_set_packing(png);
    if (form.depth == 16) png_set_swap(png); // rows below hold 16-bit values in the machine's order

    const unsigned int channels = palette || grey ? (alpha ? 2 : 1) : (alpha ? 4 : 3);
    const size_t sampleBytes = form.depth == 16 ? 2 : 1;
    std::vector<uint8_t> rows(static_cast<size_t>(height) * width * channels * sampleBytes);
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const bool keyed = form.transparentColour && !palette && (x / 8 + y / 8) % 5 == 0;
            unsigned int samples[4] = {level(x, y, 0), level(x, y, 1), level(x, y, 2) | 2, level(x, y, 3)};
            uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            if (palette) {
                const unsigned int index = level(x, y, 0) % paletteSize;
                samples[0] = index;
                out[0] = colours[index].red;
                out[1] = colours[index].green;
                out[2] = colours[index].blue;
                out[3] = form.transparentColour ? alphas[index] : 255;
            } else if (grey) {
                unsigned int g = level(x, y, 0) % greyLevels;
                if (greyLevels == 256 && g == 0) g = 1; // 0 is the key's level
                samples[0] = keyed ? 0 : g;
                samples[1] = level(x, y, 3);
                const auto shown = static_cast<uint8_t>(samples[0] * (255 / (greyLevels - 1)));
                out[0] = out[1] = out[2] = shown;
                out[3] = alpha ? static_cast<uint8_t>(samples[1]) : (keyed ? 0 : 255);
            } else {
                if (keyed) {
                    samples[0] = samples[1] = 0;
                    samples[2] = 1;
                }
                out[0] = static_cast<uint8_t>(samples[0]);
                out[1] = static_cast<uint8_t>(samples[1]);
                out[2] = static_cast<uint8_t>(samples[2]);
                out[3] = alpha ? static_cast<uint8_t>(samples[3]) : (keyed ? 0 : 255);
            }
            for (unsigned int c = 0; c < channels; ++c) {
                const size_t at = ((static_cast<size_t>(y) * width + x) * channels + c) * sampleBytes;
                if (sampleBytes == 2) {
                    // The high byte is what an 8-bit decode keeps; the low one is noise it drops. The
                    // key of a 16-bit picture is its full value.
                    uint16_t value = static_cast<uint16_t>(samples[c] << 8 | ((x * 7 + c) & 0xFF));
                    if (keyed && grey) value = key.gray;
                    else if (grey && form.transparentColour && value == key.gray) value ^= 1;
                    rows[at] = static_cast<uint8_t>(value & 0xFF);
                    rows[at + 1] = static_cast<uint8_t>(value >> 8);
                } else {
                    rows[at] = static_cast<uint8_t>(samples[c]);
                }
            }
        }
    std::vector<png_bytep> pointers(height);
    for (unsigned int y = 0; y < height; ++y)
        pointers[y] = &rows[static_cast<size_t>(y) * width * channels * sampleBytes];
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes straight RGBA pixels, rows from the top, as an 8-bit RGBA PNG.
inline bool writeRgbaPng(const std::string& path, unsigned int width, unsigned int height,
                         const std::vector<uint8_t>& rgba)
{
    png_forms_detail::File file(path);
    if (!file.handle || rgba.size() != size_t(width) * height * 4) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.handle);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned int y = 0; y < height; ++y) png_write_row(png, &rgba[size_t(y) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A PNG of about 200 bytes whose header declares width x height 8-bit RGBA
// pixels while its data holds a 64 x 64 picture (interlaced: its passes).
inline std::string lyingPng(unsigned int width, unsigned int height, bool interlaced = false)
{
    struct Buffer {
        std::string bytes;
    } out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<Buffer*>(png_get_io_ptr(p))->bytes.append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, 64, 64, 8, PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<uint8_t> row(64 * 4, 0x80);
    for (int y = 0; y < 64 * passes; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The header's width and height (bytes 16 to 23), then its checksum, told again.
    std::string& bytes = out.bytes;
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return bytes;
}

} // namespace render_test
