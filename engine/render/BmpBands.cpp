/*
 * Decodes BMP files a band of rows at a time for PictureBands. readHeader parses the 14-byte file
 * header and an OS/2 (12-byte) or Windows (40 bytes or more) info header, rejects codings it
 * cannot read, and derives the row stride, the palette size and default masks. Reader::open,
 * called by the first advance, checks the size against the one it was made with and loads the
 * palette. It then either maps where each row's run-length codes begin or checks that the
 * uncompressed rows are all present. Each advance decodes the next rows into a kept RGBA buffer
 * and hands them out; release frees every buffer and its hold.
 */
#include "engine/render/BmpBands.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {
namespace BmpBands {

namespace {

// The compression field's standard BMP values: 8-bit run lengths, 4-bit run lengths, and bit
// fields given by masks.
constexpr unsigned int kRunLengths8 = 1;
constexpr unsigned int kRunLengths4 = 2;
constexpr unsigned int kMasks = 3;

uint32_t littleEndian16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t littleEndian32(const uint8_t* p)
{
    // Built from two 16-bit halves: the bytes 0x36 0 0 0 give 54.
    return littleEndian16(p) | littleEndian16(p + 2) << 16;
}

// Returns false so that a caller can write `return fail(...)`; a null `error` takes no text.
bool fail(std::string* error, const std::string& text)
{
    if (error) *error = text;
    return false;
}

// A channel's place in a pixel, from its mask.
struct Channel {
    uint32_t mask = 0;
    unsigned int shift = 0;
    unsigned int bits = 0;

    // shift counts the zero bits below the mask and bits its width from there. For 0x03E0, shift
    // is 5 and bits is 5; the loop ends because the mask is not zero.
    explicit Channel(uint32_t m = 0) : mask(m)
    {
        if (!mask) return;
        while (!((mask >> shift) & 1u)) ++shift;
        for (uint32_t rest = mask >> shift; rest; rest >>= 1) ++bits;
    }

    // The channel of `pixel` widened or cut to 8 bits (its bits repeated
    // below themselves, so that the largest value is 255).
    uint8_t of(uint32_t pixel) const
    {
        // Wider channels keep their top 8 bits. Narrower ones are repeated downward: a 5-bit 31
        // gives 31<<3 | 31>>2 = 248 | 7 = 255, and a 5-bit 16 gives 128 | 4 = 132.
        const uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
        uint32_t wide = 0;
        for (int at = 8 - static_cast<int>(bits); at > -static_cast<int>(bits); at -= static_cast<int>(bits))
            wide |= at >= 0 ? value << at : value >> -at;
        return static_cast<uint8_t>(wide);
    }
};

} // namespace

bool readHeader(PictureSource& source, Header& header, std::string* error)
{
    // The 14-byte file header and the info header's first field, its own size.
    uint8_t file[18];
    if (!source.read(0, sizeof file, file)) return fail(error, "BMP header cut short");
    if (file[0] != 'B' || file[1] != 'M') return fail(error, "not a BMP file");
    header = Header();
    header.pixelsAt = littleEndian32(file + 10);
    const uint32_t infoSize = littleEndian32(file + 14);
    uint32_t colourCount = 0;
    // Width at 4, height at 6, bits a pixel at 10; the sizes are unsigned 16-bit and always
    // bottom-up.
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes, three bytes a colour
        uint8_t info[12];
        if (!source.read(14, sizeof info, info)) return fail(error, "BMP header cut short");
        header.width = littleEndian16(info + 4);
        header.height = littleEndian16(info + 6);
        header.bitsPerPixel = littleEndian16(info + 10);
        header.colourBytes = 3;
    } else if (infoSize >= 40) {
        uint8_t info[40];
        if (!source.read(14, sizeof info, info)) return fail(error, "BMP header cut short");
        const auto width = static_cast<int32_t>(littleEndian32(info + 4));
        const auto height = static_cast<int32_t>(littleEndian32(info + 8));
        // A negative height means the rows are stored top row first. INT32_MIN is refused because
        // its negation overflows.
        if (width <= 0 || height == 0 || height == INT32_MIN)
            return fail(error, "BMP of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        header.width = static_cast<unsigned int>(width);
        header.topDown = height < 0;
        header.height = static_cast<unsigned int>(height < 0 ? -height : height);
        header.bitsPerPixel = littleEndian16(info + 14);
        header.compression = littleEndian32(info + 16);
        colourCount = littleEndian32(info + 32);
        // The masks follow the first 40 bytes, inside a longer header or after this one
        // (the OS/2 2.x header of 64 bytes has other fields there).
        if (header.compression == kMasks && infoSize != 64) {
            uint8_t masks[16] = {};
            if (!source.read(54, infoSize >= 56 ? 16 : 12, masks)) return fail(error, "BMP masks cut short");
            for (int c = 0; c < 4; ++c) header.masks[c] = littleEndian32(masks + 4 * c);
        }
    } else {
        return fail(error, "BMP header of " + std::to_string(infoSize) + " bytes");
    }
    // The colour table starts right after the info header.
    header.coloursAt = 14 + size_t(infoSize);
    // 15 bits a pixel are 5-5-5 in two bytes, as 16 without masks are.
    if (header.bitsPerPixel == 15 && header.compression == 0) header.bitsPerPixel = 16;
    const unsigned int bits = header.bitsPerPixel;
    // Only these pairs of bits a pixel and coding are decoded; bit fields need non-zero red, green
    // and blue masks.
    const bool known = header.compression == 0 ? (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 ||
                                                  bits == 24 || bits == 32)
                       : header.compression == kRunLengths8 ? bits == 8
                       : header.compression == kRunLengths4 ? bits == 4
                       : header.compression == kMasks ? (bits == 16 || bits == 32) && header.masks[0] &&
                                                            header.masks[1] && header.masks[2]
                                                      : false;
    if (!known)
        return fail(error, "BMP of " + std::to_string(bits) + " bits a pixel in coding " +
                               std::to_string(header.compression));
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes plus 3 of
    // padding, a stride of 12.
    header.stride = (static_cast<size_t>(header.width) * bits + 31) / 32 * 4;
    if (bits <= 8) {
        const unsigned int most = 1u << bits;
        // A count of 0, or one above what the bits can index, means the full 2^bits: 256 at 8
        // bits.
        header.colours = colourCount == 0 || colourCount > most ? most : colourCount;
    } else if (header.compression == 0) {
        if (bits == 16) header.masks = {0x7C00, 0x03E0, 0x001F, 0};
        // Bytes in file order blue, green, red and then alpha.
        if (bits == 24 || bits == 32) header.masks = {0xFF0000, 0xFF00, 0xFF, bits == 32 ? 0xFF000000u : 0};
        // The fourth byte is alpha only when some pixel's is not zero, as open checks.
        header.alphaUnlessAllZero = bits == 32;
    }
    return true;
}

Reader::Reader(PictureSource source, unsigned int width, unsigned int height)
    : PictureBands::Reader(PictureBands::Form::Bmp, std::move(source), width, height)
{
}

Reader::~Reader() = default;

PictureBands::Result Reader::open()
{
    std::string why;
    if (!readHeader(source(), m_header, &why)) return fail(Result::Damaged, why);
    if (m_header.width != width() || m_header.height != height())
        return fail(Result::Damaged, "size differs from the size checked");
    // The table's colours are opaque: the fourth byte of an entry is reserved.
    for (unsigned int i = 0; i < m_header.colours; ++i) {
        uint8_t entry[3];
        if (!source().read(m_header.coloursAt + size_t(i) * m_header.colourBytes, 3, entry))
            return fail(Result::Damaged, "BMP colour table cut short");
        m_palette[i * 4] = entry[2];
        m_palette[i * 4 + 1] = entry[1];
        m_palette[i * 4 + 2] = entry[0];
        m_palette[i * 4 + 3] = 255;
    }
    m_opened = true;
    // Run-length pictures are checked by scanning their codes instead of by their size.
    if (m_header.compression == kRunLengths8 || m_header.compression == kRunLengths4) return scanRunLengths();
    // The last row needs no padding, so the data must span stride*(height-1)+rowBytes: 12+9 = 21
    // bytes for 3 x 2 pixels at 24 bits.
    const size_t rowBytes = (static_cast<size_t>(width()) * m_header.bitsPerPixel + 7) / 8;
    const size_t pixelBytes = m_header.stride * (height() - 1) + rowBytes;
    // pixelsAt is compared first so that the subtraction cannot wrap.
    if (m_header.pixelsAt > source().size() || source().size() - m_header.pixelsAt < pixelBytes)
        return fail(Result::Damaged, "holds fewer rows than its header declares");
    if (m_header.alphaUnlessAllZero) {
        // Old writers leave the fourth byte 0: such a picture is opaque.
        m_opaque = true;
        m_file.resize(rowBytes);
        m_fileHold.reset(m_file.size());
        // The scan stops at the first row holding a non-zero alpha byte; m_file is kept and reused
        // by readRows.
        for (unsigned int row = 0; row < height() && m_opaque; ++row) {
            if (!source().read(m_header.pixelsAt + row * m_header.stride, rowBytes, m_file.data()))
                return fail(Result::Damaged, "cut short");
            for (size_t x = 3; x < rowBytes; x += 4)
                if (m_file[x] != 0) m_opaque = false;
        }
    }
    return Result::Decoded;
}

// Runs of one colour (or two, alternating, at 4 bits), rows from the bottom,
// escapes for the end of a row, of the picture, a move ahead and a stretch of
// colours as they are. Where each row is first reached is kept, so that a
// band of rows is read from its own start; the codes must reach the top row,
// and, since a row's end or a move stands for pixels without data (a move
// passes up to 255 rows in four bytes), their bytes must hold the picture
// (PictureBands::mayHold).
PictureBands::Result Reader::scanRunLengths()
{
    // Each entry tells where decoding may begin to reach that row (counted from the bottom): the
    // code offset, the column, and the row the decoder is on there.
    m_rowStarts.assign(height(), RowStart());
    m_rowStartsHold.reset(m_rowStarts.size() * sizeof(RowStart));
    size_t at = m_header.pixelsAt;
    size_t y = 0; // from the bottom
    unsigned int x = 0;
    m_rowStarts[0] = RowStart{at, 0, 0};
    const auto reach = [this](size_t from, size_t to, size_t codeAt, unsigned int column) {
        // Rows passed over by a move get the code after it, with the row it lands on; they have no
        // pixels of their own.
        for (size_t row = from + 1; row <= to && row < height(); ++row)
            m_rowStarts[row] = RowStart{codeAt, column, static_cast<unsigned int>(std::min<size_t>(to, height()))};
    };
    for (;;) {
        uint8_t code[2];
        if (!source().read(at, 2, code)) return fail(Result::Damaged, "its run-length codes end before the picture");
        at += 2;
        // A run: two bytes that move x, with no data to skip.
        if (code[0] > 0) {
            x += code[0];
            continue;
        }
        if (code[1] == 0) { // end of the row
            reach(y, y + 1, at, 0);
            ++y;
            x = 0;
        } else if (code[1] == 1) { // end of the picture
            // The end must come on the top row: with a height of 4, y must be at least 3.
            if (y + 1 < height()) return fail(Result::Damaged, "holds fewer rows than its header declares");
            if (!PictureBands::mayHold(at - m_header.pixelsAt, width(), height()))
                return fail(Result::Damaged, "its " + std::to_string(at - m_header.pixelsAt) +
                                                 " bytes of run-length codes are too few for the " +
                                                 std::to_string(width()) + " x " + std::to_string(height()) +
                                                 " pixels its header declares");
            return Result::Decoded;
        } else if (code[1] == 2) { // a move right and up
            uint8_t move[2];
            if (!source().read(at, 2, move))
                return fail(Result::Damaged, "its run-length codes end before the picture");
            at += 2;
            x += move[0];
            if (move[1]) reach(y, y + move[1], at, x);
            y += move[1];
        } else { // colours as they are, padded to two bytes
            // At 4 bits two pixels share a byte: 5 pixels take 3 bytes, padded to 4.
            const size_t bytes = m_header.compression == kRunLengths8 ? code[1] : (code[1] + 1u) / 2;
            at += bytes + (bytes & 1);
            x += code[1];
        }
        // Clamped so that moves past the picture cannot grow y or x without bound; each code
        // advances `at`, so a file without an end code fails at its end.
        y = std::min<size_t>(y, height());
        x = std::min(x, width());
    }
}

bool Reader::colourOf(unsigned int index, uint8_t* rgba)
{
    // An index past the declared table makes the picture damaged.
    if (index >= m_header.colours) return false;
    std::memcpy(rgba, &m_palette[index * 4], 4);
    return true;
}

PictureBands::Result Reader::readRows(unsigned int first, unsigned int count, uint8_t* rgba)
{
    const Header& h = m_header;
    const size_t rowBytes = (static_cast<size_t>(width()) * h.bitsPerPixel + 7) / 8;
    const size_t bytes = h.stride * (count - 1) + rowBytes;
    // The band's rows stand together in the file, in the order of the file's rows.
    const size_t firstFileRow = h.topDown ? first : height() - first - count;
    if (m_file.size() < bytes) {
        m_file.resize(bytes);
        m_fileHold.reset(m_file.size());
    }
    if (!source().read(h.pixelsAt + firstFileRow * h.stride, bytes, m_file.data()))
        return fail(Result::Damaged, "cut short");
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(m_opaque ? 0 : h.masks[3]);
    for (unsigned int row = 0; row < count; ++row) {
        const uint8_t* in = &m_file[(h.topDown ? row : count - 1 - row) * h.stride];
        uint8_t* out = rgba + size_t(row) * width() * 4;
        for (unsigned int x = 0; x < width(); ++x, out += 4) {
            if (h.bitsPerPixel <= 8) {
                const size_t bit = size_t(x) * h.bitsPerPixel;
                // The leftmost pixel is in the high bits: at 4 bits x=0 shifts by 4 and x=1 by 0.
                const unsigned int index =
                    (in[bit / 8] >> (8 - h.bitsPerPixel - bit % 8)) & ((1u << h.bitsPerPixel) - 1);
                if (!colourOf(index, out)) return fail(Result::Damaged, "a colour out of its table");
                continue;
            }
            const uint32_t pixel = h.bitsPerPixel == 16 ? littleEndian16(in + x * 2)
                                   : h.bitsPerPixel == 24
                                       ? littleEndian16(in + x * 3) | static_cast<uint32_t>(in[x * 3 + 2]) << 16
                                       : littleEndian32(in + x * 4);
            out[0] = red.of(pixel);
            out[1] = green.of(pixel);
            out[2] = blue.of(pixel);
            // Without an alpha mask, or when all alpha bytes were 0, pixels are opaque.
            out[3] = alpha.mask ? alpha.of(pixel) : 255;
        }
    }
    return Result::Decoded;
}

PictureBands::Result Reader::readRunLengths(unsigned int first, unsigned int count, uint8_t* rgba)
{
    // Rows of the band counted from the bottom; pixels no code reaches keep colour 0.
    const size_t low = height() - first - count;
    const size_t high = height() - 1 - first;
    // Pixels that no code reaches, or that an early end of the picture leaves, keep colour 0.
    for (size_t i = 0; i < size_t(count) * width(); ++i)
        if (!colourOf(0, rgba + i * 4)) return fail(Result::Damaged, "a colour out of its table");
    const bool eight = m_header.compression == kRunLengths8;
    const RowStart start = m_rowStarts[low];
    size_t at = start.at;
    size_t y = start.row;
    size_t x = start.x;
    const auto put = [&](unsigned int index) {
        if (y >= low && y <= high && x < width() && !colourOf(index, rgba + ((high - y) * width() + x) * 4))
            return false;
        ++x;
        return true;
    };
    uint8_t stretch[255];
    while (y <= high) {
        uint8_t code[2];
        if (!source().read(at, 2, code)) return fail(Result::Damaged, "cut short");
        at += 2;
        if (code[0] > 0) {
            for (unsigned int i = 0; i < code[0] && x < width(); ++i)
                if (!put(eight ? code[1] : (i % 2 ? code[1] & 0x0F : code[1] >> 4)))
                    return fail(Result::Damaged, "a colour out of its table");
            continue;
        }
        if (code[1] == 0) {
            ++y;
            x = 0;
        } else if (code[1] == 1) {
            break;
        } else if (code[1] == 2) {
            uint8_t move[2];
            if (!source().read(at, 2, move)) return fail(Result::Damaged, "cut short");
            at += 2;
            x += move[0];
            y += move[1];
        } else {
            const size_t bytes = eight ? code[1] : (code[1] + 1u) / 2;
            // A stretch is at most 255 pixels, so its bytes fit `stretch`.
            if (!source().read(at, bytes, stretch)) return fail(Result::Damaged, "cut short");
            at += bytes + (bytes & 1);
            for (unsigned int i = 0; i < code[1]; ++i)
                if (!put(eight ? stretch[i] : (i % 2 ? stretch[i / 2] & 0x0F : stretch[i / 2] >> 4)))
                    return fail(Result::Damaged, "a colour out of its table");
        }
    }
    return Result::Decoded;
}

PictureBands::Result Reader::advance(unsigned int rows, const PictureBands::Band& band)
{
    // The file is opened on the first band, not when the reader is made.
    if (!m_opened && open() != Result::Decoded) return Result::Damaged;
    const size_t bytes = size_t(rows) * width() * 4;
    // The buffer only grows, so that equal bands reuse it.
    if (m_rgba.size() < bytes) {
        m_rgba.resize(bytes);
        m_rgbaHold.reset(m_rgba.size());
    }
    const bool runLengths = m_header.compression == kRunLengths8 || m_header.compression == kRunLengths4;
    // rowsHandedOut() is the picture row, counted from the top, that the band starts at.
    const Result result = runLengths ? readRunLengths(rowsHandedOut(), rows, m_rgba.data())
                                     : readRows(rowsHandedOut(), rows, m_rgba.data());
    if (result != Result::Decoded) return result;
    handOut(rows, m_rgba.data(), band);
    return Result::Decoded;
}

void Reader::release()
{
    // Swapping with an empty vector frees the memory, where clear would keep it.
    std::vector<RowStart>().swap(m_rowStarts);
    std::vector<uint8_t>().swap(m_file);
    std::vector<uint8_t>().swap(m_rgba);
    m_rowStartsHold.reset();
    m_fileHold.reset();
    m_rgbaHold.reset();
}

} // namespace BmpBands
} // namespace engine
