#pragma once

// Pictures in the forms beside PNG that a game may ship (JPEG, GIF, BMP),
// written by encoders of their own here (libjpeg's for JPEG), each with the
// straight RGBA pixels a decoder must give for it; and a file of each form
// whose header declares far more pixels than its data holds.
// clang-format off
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/render/PngForms.h"

namespace render_test {

using Pixels = std::vector<uint8_t>;
using Colour = std::array<uint8_t, 3>;

// A picture written in one form: the file, and the straight RGBA a decoder gives for it.
struct Written {
    std::string bytes;
    Pixels rgba;
};

namespace picture_forms_detail {

// Blocks of 8 x 8 pixels, so the files stay small the way atlas sheets do.
inline unsigned int level(unsigned int x, unsigned int y, unsigned int salt)
{
    return ((x / 8) * 37 + (y / 8) * 91 + salt * 53) & 0xFF;
}

// Colour indices in blocks, with a few pixels of a row's start all different
// (a run-length coder keeps those as they are).
inline std::vector<uint8_t> indexPattern(unsigned int width, unsigned int height, unsigned int colours)
{
    std::vector<uint8_t> indices(size_t(width) * height);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            indices[size_t(y) * width + x] = static_cast<uint8_t>((x < 5 ? x * 7 + y * 3 : level(x, y, 0)) % colours);
    return indices;
}

inline std::vector<Colour> palette(unsigned int colours)
{
    std::vector<Colour> table(colours);
    for (unsigned int i = 0; i < colours; ++i)
        table[i] = {uint8_t(i * 29 + 3), uint8_t(255 - i * 13), uint8_t(i * 7 + 40)};
    return table;
}

inline Pixels coloured(const std::vector<uint8_t>& indices, const std::vector<Colour>& table, int transparent = -1)
{
    Pixels rgba(indices.size() * 4);
    for (size_t i = 0; i < indices.size(); ++i) {
        const Colour& c = table[indices[i]];
        rgba[i * 4] = c[0];
        rgba[i * 4 + 1] = c[1];
        rgba[i * 4 + 2] = c[2];
        rgba[i * 4 + 3] = indices[i] == transparent ? 0 : 255;
    }
    return rgba;
}

// Straight RGBA in blocks, with alpha.
inline Pixels rgbaPattern(unsigned int width, unsigned int height)
{
    Pixels rgba(size_t(width) * height * 4);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            for (unsigned int c = 0; c < 4; ++c)
                rgba[(size_t(y) * width + x) * 4 + c] = static_cast<uint8_t>(level(x, y, c) | (c == 3 ? 1 : 0));
    return rgba;
}

inline void put16(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

inline void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace picture_forms_detail

// ---- JPEG, through libjpeg ----

struct JpegOptions {
    int quality = 95;
    int sampling = 2; // of the luma against the colours, both ways (2: 4:2:0)
    bool progressive = false;
    bool arithmetic = false;       // arithmetic coding instead of Huffman codes
    bool scanPerComponent = false; // sequential, each component in a scan of its own
    bool grey = false;
    bool cmyk = false; // written as Adobe's (inverted inks)
    unsigned int restartInterval = 0; // MCUs between restart markers (0: none)
    // Declared in the frame header instead of the picture's own size.
    unsigned int declaredWidth = 0;
    unsigned int declaredHeight = 0;
    // Changes the compressor's settings last, before the progression is chosen
    // (a colour space stored, samplings, markers).
    std::function<void(jpeg_compress_struct&)> adjust;
};

// `samples`: 3 bytes a pixel (1 for grey, 4 for CMYK), rows from the top.
inline std::string jpegBytes(unsigned int width, unsigned int height, const std::vector<uint8_t>& samples,
                             const JpegOptions& options)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = options.grey ? 1 : options.cmyk ? 4 : 3;
    info.in_color_space = options.grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (!options.grey && !options.cmyk) {
        info.comp_info[0].h_samp_factor = options.sampling;
        info.comp_info[0].v_samp_factor = options.sampling;
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    info.restart_interval = options.restartInterval;
    if (options.adjust) options.adjust(info);
    if (options.progressive) jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> scans(size_t(info.num_components));
    if (options.scanPerComponent) {
        for (int c = 0; c < info.num_components; ++c) scans[c] = {1, {c}, 0, 63, 0, 0};
        info.scan_info = scans.data();
        info.num_scans = info.num_components;
    }
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = size_t(width) * info.input_components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples[info.next_scanline * rowBytes]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    if (options.declaredWidth) {
        // The frame header (SOF0, 1 or 2, or in arithmetic coding 9 or 10): length, precision, height, width.
        for (size_t i = 2; i + 8 < bytes.size(); ++i)
            if (uint8_t(bytes[i]) == 0xFF &&
                (uint8_t(bytes[i + 1]) == 0xC0 || uint8_t(bytes[i + 1]) == 0xC1 || uint8_t(bytes[i + 1]) == 0xC2 ||
                 uint8_t(bytes[i + 1]) == 0xC9 || uint8_t(bytes[i + 1]) == 0xCA)) {
                bytes[i + 5] = char(options.declaredHeight >> 8);
                bytes[i + 6] = char(options.declaredHeight);
                bytes[i + 7] = char(options.declaredWidth >> 8);
                bytes[i + 8] = char(options.declaredWidth);
                break;
            }
    }
    return bytes;
}

// Colours whose chroma is the same everywhere, in 16 x 16 blocks (the
// coder's blocks), so that a good JPEG gives them back within a few levels.
inline Written jpegPicture(unsigned int width, unsigned int height, JpegOptions options)
{
    using picture_forms_detail::level;
    std::vector<uint8_t> samples;
    Pixels rgba(size_t(width) * height * 4);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const unsigned int d = level(x / 2, y / 2, 0) % 100;
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            if (options.grey) {
                p[0] = p[1] = p[2] = uint8_t(60 + d);
                samples.push_back(p[0]);
            } else {
                p[0] = uint8_t(40 + d);
                p[1] = uint8_t(90 + d);
                p[2] = uint8_t(150 + d);
                samples.insert(samples.end(), p, p + 3);
                if (options.cmyk) samples.push_back(255); // no black ink
            }
            p[3] = 255;
        }
    return {jpegBytes(width, height, samples, options), rgba};
}

// ---- GIF, with an LZW coder of its own ----

struct GifOptions {
    unsigned int screenWidth = 0; // 0: the frame's
    unsigned int screenHeight = 0;
    // Declared in the frame's descriptor instead of the data's own size.
    unsigned int declaredWidth = 0;
    unsigned int declaredHeight = 0;
    std::vector<Colour> colours;
    bool localTable = false;
    int transparent = -1;
    bool interlaced = false;
};

// `indices`: width x height colour indices, rows from the top.
inline std::string gifBytes(unsigned int width, unsigned int height, const std::vector<uint8_t>& indices,
                            const GifOptions& options)
{
    using picture_forms_detail::put16;
    unsigned int tableBits = 1;
    while ((1u << tableBits) < options.colours.size()) ++tableBits;
    const unsigned int frameWidth = options.declaredWidth ? options.declaredWidth : width;
    const unsigned int frameHeight = options.declaredHeight ? options.declaredHeight : height;
    std::string out = "GIF89a";
    put16(out, options.screenWidth ? options.screenWidth : frameWidth);
    put16(out, options.screenHeight ? options.screenHeight : frameHeight);
    std::string table;
    for (unsigned int i = 0; i < (1u << tableBits); ++i)
        for (int c = 0; c < 3; ++c) table += char(i < options.colours.size() ? options.colours[i][c] : 0);
    out += char(options.localTable ? 0x00 : 0x80 | (tableBits - 1));
    out += '\0';
    out += '\0';
    if (!options.localTable) out += table;
    out += std::string("\x21\xFE\x05hello\x00", 9); // a comment before the picture
    if (options.transparent >= 0) out += std::string("\x21\xF9\x04\x01\x00\x00", 6) + char(options.transparent) + '\0';
    out += ',';
    put16(out, 0);
    put16(out, 0);
    put16(out, frameWidth);
    put16(out, frameHeight);
    out += char((options.localTable ? 0x80 | (tableBits - 1) : 0) | (options.interlaced ? 0x40 : 0));
    if (options.localTable) out += table;

    // Rows in the order the file holds them.
    std::vector<uint8_t> ordered;
    if (options.interlaced) {
        const unsigned int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (unsigned int y = starts[pass]; y < height; y += steps[pass])
                ordered.insert(ordered.end(), &indices[size_t(y) * width], &indices[size_t(y) * width] + width);
    } else {
        ordered = indices;
    }
    const unsigned int minCodeSize = std::max(2u, tableBits);
    const unsigned int clear = 1u << minCodeSize;
    const unsigned int end = clear + 1;
    std::string data;
    uint32_t bits = 0;
    unsigned int bitCount = 0;
    unsigned int codeSize = minCodeSize + 1;
    const auto emit = [&](unsigned int code) {
        bits |= code << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    std::vector<uint16_t> table2(4096 * 256, 0); // (string, next index) to the string's code
    unsigned int next = end + 1;
    emit(clear);
    if (!ordered.empty()) {
        unsigned int prefix = ordered[0];
        for (size_t i = 1; i < ordered.size(); ++i) {
            const unsigned int c = ordered[i];
            const uint16_t known = table2[prefix * 256 + c];
            if (known) {
                prefix = known;
                continue;
            }
            emit(prefix);
            if (next < 4096) {
                table2[prefix * 256 + c] = static_cast<uint16_t>(next++);
                // The reader widens its codes one code later than the table grows here.
                if (next > (1u << codeSize) && codeSize < 12) ++codeSize;
            } else {
                emit(clear);
                std::fill(table2.begin(), table2.end(), 0);
                next = end + 1;
                codeSize = minCodeSize + 1;
            }
            prefix = c;
        }
        emit(prefix);
        if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
    }
    emit(end);
    if (bitCount > 0) data += char(bits & 0xFF);
    out += char(minCodeSize);
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t length = std::min<size_t>(255, data.size() - at);
        out += char(length);
        out += data.substr(at, length);
    }
    out += '\0';
    out += ';';
    return out;
}

inline Written gifPicture(unsigned int width, unsigned int height, unsigned int colours, GifOptions options)
{
    const std::vector<uint8_t> indices = picture_forms_detail::indexPattern(width, height, colours);
    options.colours = picture_forms_detail::palette(colours);
    return {gifBytes(width, height, indices, options),
            picture_forms_detail::coloured(indices, options.colours, options.transparent)};
}

// ---- BMP, with a writer of its own ----

struct BmpOptions {
    unsigned int bits = 24;
    unsigned int compression = 0; // 1, 2: run lengths of 8 and 4 bits; 3: masks
    unsigned int headerSize = 40; // 12 (OS/2), 40, 108 (with masks)
    bool topDown = false;
    std::array<uint32_t, 4> masks{}; // with compression 3
    std::vector<Colour> colours;
    bool alphaBytesZero = false; // 32 bits without masks: the fourth byte left 0
    // Declared in the header instead of the data's own size.
    unsigned int declaredWidth = 0;
    unsigned int declaredHeight = 0;
};

namespace picture_forms_detail {

inline uint32_t masked(const uint8_t* rgba, const std::array<uint32_t, 4>& masks)
{
    uint32_t value = 0;
    for (int c = 0; c < 4; ++c) {
        const uint32_t mask = masks[c];
        if (!mask) continue;
        unsigned int shift = 0, bits = 0;
        while (!((mask >> shift) & 1u)) ++shift;
        for (uint32_t rest = mask >> shift; rest; rest >>= 1) ++bits;
        value |= (uint32_t(rgba[c]) >> (8 - bits)) << shift;
    }
    return value;
}

// Run-length codes of one row (colour indices), as a writer makes them:
// runs of one index, stretches of three or more different ones as they are.
inline void runLengthRow(std::string& out, const uint8_t* row, unsigned int width, bool eight)
{
    unsigned int x = 0;
    while (x < width) {
        unsigned int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
        if (run >= 2 || x + 3 > width) {
            out += char(run);
            out += char(eight ? row[x] : (row[x] << 4 | row[x]));
            x += run;
            continue;
        }
        unsigned int stretch = 1;
        while (x + stretch < width && stretch < 254 && row[x + stretch] != row[x + stretch - 1]) ++stretch;
        if (stretch < 3) {
            out += char(1);
            out += char(eight ? row[x] : row[x] << 4);
            ++x;
            continue;
        }
        out += '\0';
        out += char(stretch);
        std::string bytes;
        for (unsigned int i = 0; i < stretch; ++i) {
            if (eight) bytes += char(row[x + i]);
            else if (i % 2 == 0) bytes += char(row[x + i] << 4);
            else bytes.back() = char(bytes.back() | row[x + i]);
        }
        if (bytes.size() % 2) bytes += '\0';
        out += bytes;
        x += stretch;
    }
}

} // namespace picture_forms_detail

// `indices` (8 bits or fewer) or `rgba`: width x height pixels, rows from the top.
inline std::string bmpBytes(unsigned int width, unsigned int height, const std::vector<uint8_t>& indices,
                            const Pixels& rgba, const BmpOptions& o)
{
    using namespace picture_forms_detail;
    const unsigned int declaredWidth = o.declaredWidth ? o.declaredWidth : width;
    const unsigned int declaredHeight = o.declaredHeight ? o.declaredHeight : height;
    std::string pixels;
    const unsigned int stored = o.bits == 15 ? 16 : o.bits; // 15 bits stand in two bytes
    const size_t stride = (size_t(width) * stored + 31) / 32 * 4;
    const bool runLengths = o.compression == 1 || o.compression == 2;
    for (unsigned int i = 0; i < height; ++i) {
        const unsigned int y = o.topDown ? i : height - 1 - i;
        if (runLengths) {
            runLengthRow(pixels, &indices[size_t(y) * width], width, o.compression == 1);
            if (i + 1 < height) pixels += std::string(2, '\0');
            continue;
        }
        std::string row(stride, '\0');
        for (unsigned int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            if (o.bits <= 8) {
                const size_t bit = size_t(x) * o.bits;
                row[bit / 8] = char(uint8_t(row[bit / 8]) | indices[at] << (8 - o.bits - bit % 8));
                continue;
            }
            const uint8_t* p = &rgba[at * 4];
            std::string value;
            if (o.bits == 24) value = {char(p[2]), char(p[1]), char(p[0])};
            else if (o.compression == 3) put32(value, masked(p, o.masks));
            else if (o.bits == 32) value = {char(p[2]), char(p[1]), char(p[0]), char(o.alphaBytesZero ? 0 : p[3])};
            else put16(value, masked(p, {0x7C00, 0x03E0, 0x001F, 0}));
            row.replace(size_t(x) * (stored / 8), stored / 8, value.substr(0, stored / 8));
        }
        pixels += row;
    }
    if (runLengths) pixels += std::string("\x00\x01", 2);

    std::string info;
    if (o.headerSize == 12) {
        put32(info, 12);
        put16(info, declaredWidth);
        put16(info, declaredHeight);
        put16(info, 1);
        put16(info, o.bits);
    } else {
        put32(info, o.headerSize);
        put32(info, declaredWidth);
        put32(info, o.topDown ? uint32_t(-int32_t(declaredHeight)) : declaredHeight);
        put16(info, 1);
        put16(info, o.bits);
        put32(info, o.compression);
        put32(info, uint32_t(pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        put32(info, uint32_t(o.colours.size()));
        put32(info, 0);
        if (o.headerSize > 40)
            for (int c = 0; c < 4; ++c) put32(info, o.masks[c]);
        info.resize(o.headerSize, '\0');
        // After the short header, the masks follow it.
        if (o.headerSize == 40 && o.compression == 3)
            for (int c = 0; c < 3; ++c) put32(info, o.masks[c]);
    }
    std::string table;
    for (const Colour& c : o.colours) {
        table += {char(c[2]), char(c[1]), char(c[0])};
        if (o.headerSize != 12) table += '\0';
    }
    std::string file = "BM";
    const size_t pixelsAt = 14 + info.size() + table.size();
    put32(file, uint32_t(pixelsAt + pixels.size()));
    put32(file, 0);
    put32(file, uint32_t(pixelsAt));
    return file + info + table + pixels;
}

// A BMP whose run-length codes (8 or 4 bits a pixel) are given as they stand in the file.
inline std::string runLengthBmp(unsigned int width, unsigned int height, unsigned int bits, const std::string& codes)
{
    using namespace picture_forms_detail;
    std::string file = "BM", info, table;
    for (const Colour& c : palette(1u << bits)) table += {char(c[2]), char(c[1]), char(c[0]), '\0'};
    put32(info, 40);
    put32(info, width);
    put32(info, height);
    put16(info, 1);
    put16(info, bits);
    put32(info, bits == 8 ? 1 : 2);
    put32(info, uint32_t(codes.size()));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, 0);
    put32(info, 0);
    put32(file, uint32_t(14 + info.size() + table.size() + codes.size()));
    put32(file, 0);
    put32(file, uint32_t(14 + info.size() + table.size()));
    return file + info + table + codes;
}

// A run-length BMP (8 or 4 bits a pixel) declaring side x side pixels whose
// codes hold 64 rows of 64 pixels, then move up past the other rows (255 a
// move, in four bytes) to the top row and the picture's end.
inline std::string movingRunLengthBmp(unsigned int side, unsigned int bits)
{
    std::string codes;
    for (int row = 0; row < 64; ++row) codes += std::string("\x40\x05\0\0", 4);
    for (unsigned int y = 64; y < side; y += 255) codes += std::string("\0\2\0\xFF", 4);
    codes += std::string("\0\1", 2);
    return runLengthBmp(side, side, bits, codes);
}

inline Written bmpPicture(unsigned int width, unsigned int height, BmpOptions options)
{
    using namespace picture_forms_detail;
    if (options.bits <= 8) {
        const unsigned int colours = options.colours.empty() ? 1u << options.bits : options.colours.size();
        const std::vector<uint8_t> indices = indexPattern(width, height, colours);
        options.colours = palette(colours);
        return {bmpBytes(width, height, indices, {}, options), coloured(indices, options.colours)};
    }
    Pixels rgba = rgbaPattern(width, height);
    // What the form keeps: fewer bits of a channel repeat themselves below,
    // as a decoder widens them; no alpha is opaque.
    const bool alpha = options.bits == 32 && !options.alphaBytesZero;
    std::array<uint32_t, 4> masks{0xFF0000, 0xFF00, 0xFF, alpha ? 0xFF000000u : 0};
    if (options.bits == 16 || options.bits == 15) masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (options.compression == 3) masks = options.masks;
    Pixels shown = rgba;
    for (size_t i = 0; i < shown.size(); i += 4)
        for (int c = 0; c < 4; ++c) {
            const uint32_t mask = masks[c];
            if (!mask) {
                if (c == 3) shown[i + 3] = 255;
                continue;
            }
            unsigned int bits = 0;
            for (uint32_t rest = mask; rest; rest >>= 1) bits += rest & 1u;
            const unsigned int value = shown[i + c] >> (8 - bits);
            unsigned int wide = 0;
            for (int at = 8 - int(bits); at > -int(bits); at -= int(bits)) wide |= at >= 0 ? value << at : value >> -at;
            shown[i + c] = uint8_t(wide);
        }
    return {bmpBytes(width, height, {}, rgba, options), shown};
}

// ---- Every form ----

struct PictureForm {
    const char* name;
    std::function<Written(unsigned int width, unsigned int height)> write;
    int tolerance = 0;          // a channel may differ this much from what the form holds (JPEG loses a little)
    bool sameAsSdlImage = true; // SDL_image gives the same pixels
};

inline const std::vector<PictureForm>& everyOtherForm()
{
    using F = std::function<Written(unsigned int, unsigned int)>;
    const auto jpeg = [](JpegOptions o) -> F {
        return [o](unsigned int w, unsigned int h) { return jpegPicture(w, h, o); };
    };
    const auto gif = [](unsigned int colours, GifOptions o) -> F {
        return [colours, o](unsigned int w, unsigned int h) { return gifPicture(w, h, colours, o); };
    };
    const auto bmp = [](BmpOptions o) -> F {
        return [o](unsigned int w, unsigned int h) { return bmpPicture(w, h, o); };
    };
    JpegOptions progressive;
    progressive.progressive = true;
    JpegOptions scanPerComponent;
    scanPerComponent.scanPerComponent = true;
    JpegOptions full;
    full.sampling = 1;
    JpegOptions grey;
    grey.grey = true;
    JpegOptions cmyk;
    cmyk.cmyk = true;
    GifOptions transparent;
    transparent.transparent = 1;
    transparent.localTable = true;
    GifOptions interlaced;
    interlaced.interlaced = true;
    BmpOptions topDown;
    topDown.topDown = true;
    BmpOptions alpha;
    alpha.bits = 32;
    BmpOptions noAlpha = alpha;
    noAlpha.alphaBytesZero = true;
    BmpOptions masks;
    masks.bits = 32;
    masks.compression = 3;
    masks.headerSize = 108;
    masks.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    BmpOptions fiveFiveFive;
    fiveFiveFive.bits = 16;
    BmpOptions fifteen;
    fifteen.bits = 15;
    BmpOptions fiveSixFive;
    fiveSixFive.bits = 16;
    fiveSixFive.compression = 3;
    fiveSixFive.masks = {0xF800, 0x07E0, 0x001F, 0};
    BmpOptions eight;
    eight.bits = 8;
    BmpOptions four;
    four.bits = 4;
    four.colours.resize(13);
    BmpOptions one;
    one.bits = 1;
    BmpOptions runs8 = eight;
    runs8.compression = 1;
    BmpOptions runs4 = four;
    runs4.compression = 2;
    BmpOptions os2 = eight;
    os2.headerSize = 12;
    static const std::vector<PictureForm> forms = {
        {"JPEG", jpeg({}), 3},
        {"JPEG without subsampling", jpeg(full), 3},
        {"progressive JPEG", jpeg(progressive), 3},
        {"JPEG of a scan a component", jpeg(scanPerComponent), 3},
        {"grey JPEG", jpeg(grey), 3},
        {"CMYK JPEG", jpeg(cmyk), 3, false},
        {"GIF", gif(256, {}), 0},
        {"GIF with a transparent colour and a table of its own", gif(16, transparent), 0},
        {"interlaced GIF", gif(64, interlaced), 0},
        {"24-bit BMP", bmp({}), 0},
        {"24-bit BMP, rows from the top", bmp(topDown), 0},
        {"32-bit BMP", bmp(alpha), 0},
        {"32-bit BMP, alpha bytes all 0", bmp(noAlpha), 0},
        {"32-bit BMP with masks", bmp(masks), 0},
        // SDL widened 5 and 6 bits its own way, a level darker at times (63 to 254).
        {"16-bit BMP", bmp(fiveFiveFive), 0, false},
        {"16-bit BMP, 5-6-5 masks", bmp(fiveSixFive), 0, false},
        {"15-bit BMP", bmp(fifteen), 0, false},
        {"8-bit BMP", bmp(eight), 0},
        {"4-bit BMP", bmp(four), 0},
        {"1-bit BMP", bmp(one), 0},
        {"8-bit BMP in run lengths", bmp(runs8), 0},
        {"4-bit BMP in run lengths", bmp(runs4), 0},
        {"OS/2 BMP", bmp(os2), 0},
    };
    return forms;
}

// The forms of everyOtherForm() of these names, in their order (for a test
// that takes one form of each way of reading).
inline std::vector<PictureForm> formsNamed(const std::vector<std::string>& names)
{
    std::vector<PictureForm> forms;
    for (const std::string& name : names)
        for (const PictureForm& form : everyOtherForm())
            if (name == form.name) forms.push_back(form);
    return forms;
}

// ---- Files whose headers lie ----

struct LyingFile {
    std::string name; // "lying-<form>.<extension>"
    std::string bytes;
};

// Files of every form of a few kilobytes at most whose headers declare side
// x side pixels while their data holds a 64 x 64 picture, also in codes that
// can stand for pixels without data (arithmetic coding, whose decoder reads
// zeros once its data ends, and run-length moves past rows).
inline std::vector<LyingFile> lyingFiles(unsigned int side)
{
    JpegOptions jpeg;
    jpeg.declaredWidth = jpeg.declaredHeight = side;
    JpegOptions progressive = jpeg;
    progressive.progressive = true;
    JpegOptions arithmetic = jpeg;
    arithmetic.arithmetic = true;
    JpegOptions arithmeticProgressive = progressive;
    arithmeticProgressive.arithmetic = true;
    GifOptions gif;
    gif.declaredWidth = gif.declaredHeight = side;
    GifOptions interlaced = gif;
    interlaced.interlaced = true;
    BmpOptions bmp;
    bmp.declaredWidth = bmp.declaredHeight = side;
    BmpOptions runs = bmp;
    runs.bits = 8;
    runs.compression = 1;
    return {
        {"lying.png", lyingPng(side, side)},
        {"lying-interlaced.png", lyingPng(side, side, true)},
        {"lying.jpg", jpegPicture(64, 64, jpeg).bytes},
        {"lying-progressive.jpg", jpegPicture(64, 64, progressive).bytes},
        {"lying-arithmetic.jpg", jpegPicture(64, 64, arithmetic).bytes},
        {"lying-arithmetic-progressive.jpg", jpegPicture(64, 64, arithmeticProgressive).bytes},
        {"lying.gif", gifPicture(64, 64, 256, gif).bytes},
        {"lying-interlaced.gif", gifPicture(64, 64, 256, interlaced).bytes},
        {"lying.bmp", bmpPicture(64, 64, bmp).bytes},
        {"lying-runs.bmp", bmpPicture(64, 64, runs).bytes},
        {"lying-moving-runs.bmp", movingRunLengthBmp(side, 8)},
        {"lying-moving-runs4.bmp", movingRunLengthBmp(side, 4)},
    };
}

} // namespace render_test
