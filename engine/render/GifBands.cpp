#include "engine/render/GifBands.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {
namespace GifBands {

namespace {

// Slices of an interlaced picture: each sweep of the data keeps one.
constexpr unsigned int kSweeps = 4;
constexpr unsigned int kMaxCodes = 4096;

unsigned int littleEndian16(const uint8_t* p)
{
    return static_cast<unsigned int>(p[0]) | static_cast<unsigned int>(p[1]) << 8;
}

// Where the first frame's parts are in the file.
struct Layout {
    unsigned int width = 0;
    unsigned int height = 0;
    bool interlaced = false;
    size_t coloursAt = 0; // the frame's colour table, or the file's
    unsigned int colours = 0;
    int transparent = -1; // the transparent colour's index, or none
    size_t dataAt = 0;    // the LZW code size, then the data's sub-blocks
};

bool fail(std::string* error, const char* text)
{
    if (error) *error = text;
    return false;
}

bool walk(PictureSource& source, Layout& layout, std::string* error)
{
    uint8_t header[13];
    if (!source.read(0, sizeof header, header)) return fail(error, "GIF header cut short");
    if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0)
        return fail(error, "not a GIF file");
    size_t at = sizeof header;
    if (header[10] & 0x80) {
        layout.coloursAt = at;
        layout.colours = 2u << (header[10] & 0x07);
        at += 3 * layout.colours;
    }
    for (;;) {
        uint8_t kind = 0;
        if (!source.read(at++, 1, &kind)) return fail(error, "GIF cut short before its picture");
        if (kind == 0x3B) return fail(error, "GIF without a picture");
        if (kind == 0x21) { // extension: a label, then sub-blocks
            uint8_t label = 0;
            if (!source.read(at++, 1, &label)) return fail(error, "GIF cut short before its picture");
            for (bool first = true;; first = false) {
                uint8_t length = 0;
                if (!source.read(at++, 1, &length)) return fail(error, "GIF cut short before its picture");
                if (length == 0) break;
                uint8_t control[4];
                // A graphic control: its flag and the transparent colour, for the frame after it.
                if (label == 0xF9 && first && length >= 4 && source.read(at, 4, control) && (control[0] & 0x01))
                    layout.transparent = control[3];
                at += length;
            }
            continue;
        }
        if (kind != 0x2C) continue; // a stray byte between blocks is passed over
        uint8_t descriptor[9];
        if (!source.read(at, sizeof descriptor, descriptor)) return fail(error, "GIF frame descriptor cut short");
        at += sizeof descriptor;
        layout.width = littleEndian16(descriptor + 4);
        layout.height = littleEndian16(descriptor + 6);
        layout.interlaced = (descriptor[8] & 0x40) != 0;
        if (descriptor[8] & 0x80) {
            layout.coloursAt = at;
            layout.colours = 2u << (descriptor[8] & 0x07);
            at += 3 * layout.colours;
        }
        layout.dataAt = at;
        return true;
    }
}

// The image row of the file's row `k` in an interlaced frame: rows 0, 8, 16...,
// then 4, 12..., then 2, 6..., then the odd ones.
unsigned int interlacedRow(unsigned int k, unsigned int height)
{
    static const unsigned int kStart[4] = {0, 4, 2, 1};
    static const unsigned int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const unsigned int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (k < rows) return kStart[pass] + k * kStep[pass];
        k -= rows;
    }
    return height;
}

} // namespace

bool declaredSize(PictureSource& source, unsigned int& width, unsigned int& height, std::string* error)
{
    Layout layout;
    if (!walk(source, layout, error)) return false;
    width = layout.width;
    height = layout.height;
    return true;
}

// The LZW decoder of the frame's data: codes of growing width read from the
// data's sub-blocks, and the table of strings they stand for.
struct Reader::Lzw {
    Lzw(size_t dataAt, unsigned int minCodeSize)
        : at(dataAt), minCodeSize(minCodeSize), clear(1u << minCodeSize), end(clear + 1)
    {
        restart();
    }

    void restart()
    {
        codeSize = minCodeSize + 1;
        next = end + 1;
        previous = -1;
    }

    // The next code; false once the data has ended (or its sub-blocks are cut).
    bool code(PictureSource& file, unsigned int& value)
    {
        while (bitCount < codeSize) {
            if (blockUsed == blockSize) {
                uint8_t length = 0;
                if (dataEnded || !file.read(at, 1, &length) || length == 0 ||
                    !file.read(at + 1, length, block.data())) {
                    dataEnded = true;
                    return false;
                }
                at += 1 + size_t(length);
                blockSize = length;
                blockUsed = 0;
            }
            bits |= static_cast<uint32_t>(block[blockUsed++]) << bitCount;
            bitCount += 8;
        }
        value = bits & ((1u << codeSize) - 1);
        bits >>= codeSize;
        bitCount -= codeSize;
        return true;
    }

    // The next `count` colour indices; false with `damage` set when the data
    // ends first or holds a code the table cannot have.
    bool pixels(PictureSource& file, uint8_t* out, size_t count)
    {
        size_t made = 0;
        while (made < count) {
            if (stackSize > 0) {
                const size_t taken = std::min(count - made, stackSize);
                for (size_t i = 0; i < taken; ++i) out[made++] = stack[--stackSize];
                continue;
            }
            unsigned int value = 0;
            if (!code(file, value) || value == end) {
                damage = "its picture data ends before its last row";
                return false;
            }
            if (value == clear) {
                restart();
                continue;
            }
            if (previous < 0) { // the first code after a clear stands for itself
                if (value > clear) {
                    damage = "a code before any in its table";
                    return false;
                }
                first = static_cast<uint8_t>(value);
                previous = static_cast<int>(value);
                out[made++] = first;
                continue;
            }
            const unsigned int in = value;
            if (value > next) {
                damage = "a code beyond its table";
                return false;
            }
            if (value == next) { // the string just coming, which ends as it began
                stack[stackSize++] = first;
                value = static_cast<unsigned int>(previous);
            }
            while (value > end) {
                stack[stackSize++] = suffix[value];
                value = prefix[value];
            }
            first = static_cast<uint8_t>(value);
            stack[stackSize++] = first;
            if (next < kMaxCodes) {
                prefix[next] = static_cast<uint16_t>(previous);
                suffix[next] = first;
                ++next;
                if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
            }
            previous = static_cast<int>(in);
        }
        return true;
    }

    size_t at; // the next sub-block's length
    std::array<uint8_t, 255> block{};
    size_t blockSize = 0;
    size_t blockUsed = 0;
    bool dataEnded = false;
    uint32_t bits = 0;
    unsigned int bitCount = 0;
    unsigned int minCodeSize;
    unsigned int clear;
    unsigned int end;
    unsigned int codeSize = 0;
    unsigned int next = 0;
    int previous = -1;
    uint8_t first = 0;
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kMaxCodes + 1> stack{};
    size_t stackSize = 0;
    std::string damage;
    DecodeMemory::Hold held{sizeof(Lzw)};
};

Reader::Reader(PictureSource source, unsigned int width, unsigned int height)
    : PictureBands::Reader(PictureBands::Form::Gif, std::move(source), width, height)
{
}

Reader::~Reader() = default;

PictureBands::Result Reader::open()
{
    Layout layout;
    std::string why;
    if (!walk(source(), layout, &why)) return fail(Result::Damaged, why);
    if (layout.width != width() || layout.height != height())
        return fail(Result::Damaged, "size differs from the size checked");
    uint8_t codeSize = 0;
    if (!source().read(layout.dataAt, 1, &codeSize)) return fail(Result::Damaged, "GIF cut short before its data");
    if (codeSize < 1 || codeSize > 8) return fail(Result::Damaged, "an LZW code size out of range");
    // Without a table of its own or the file's, a picture is black; so are
    // indices past the end of its table.
    for (size_t i = 0; i < 256; ++i) m_palette[i * 4 + 3] = 255;
    for (unsigned int i = 0; i < layout.colours; ++i)
        if (!source().read(layout.coloursAt + 3 * size_t(i), 3, &m_palette[i * 4]))
            return fail(Result::Damaged, "GIF colour table cut short");
    if (layout.transparent >= 0) m_palette[size_t(layout.transparent) * 4 + 3] = 0;
    m_dataAt = layout.dataAt + 1;
    m_minCodeSize = codeSize;
    m_interlaced = layout.interlaced;
    m_lzw = std::make_unique<Lzw>(m_dataAt, m_minCodeSize);
    m_rowsRead = 0;
    return Result::Decoded;
}

bool Reader::readRow(uint8_t* indices)
{
    ++m_rowsRead;
    return m_lzw->pixels(source(), indices, width());
}

void Reader::colour(const uint8_t* indices, size_t count, uint8_t* rgba) const
{
    for (size_t i = 0; i < count; ++i) std::memcpy(rgba + i * 4, &m_palette[size_t(indices[i]) * 4], 4);
}

PictureBands::Result Reader::advance(unsigned int rows, const PictureBands::Band& band)
{
    if (!m_lzw && open() != Result::Decoded) return Result::Damaged;
    if (m_interlaced) return sweep(rows, band);
    const size_t rowPixels = width();
    if (m_indices.size() != rowPixels) {
        m_indices.assign(rowPixels, 0);
        m_indicesHold.reset(m_indices.size());
    }
    if (m_rgba.size() < rowPixels * 4 * rows) {
        m_rgba.resize(rowPixels * 4 * rows);
        m_rgbaHold.reset(m_rgba.size());
    }
    for (unsigned int row = 0; row < rows; ++row) {
        if (!readRow(m_indices.data())) return fail(Result::Damaged, m_lzw->damage);
        colour(m_indices.data(), rowPixels, &m_rgba[row * rowPixels * 4]);
    }
    handOut(rows, m_rgba.data(), band);
    return Result::Decoded;
}

PictureBands::Result Reader::sweep(unsigned int workLeft, const PictureBands::Band& band)
{
    const size_t rowPixels = width();
    if (m_slice.count() == 0) {
        // Each sweep reads the data from its start.
        m_slice.begin(rowsHandedOut(), std::min((height() + kSweeps - 1) / kSweeps, height() - rowsHandedOut()),
                      rowPixels);
        m_sliceFilled = 0;
        m_lzw = std::make_unique<Lzw>(m_dataAt, m_minCodeSize);
        m_rowsRead = 0;
    }
    if (m_indices.size() != rowPixels) {
        m_indices.assign(rowPixels, 0); // for the rows outside the slice
        m_indicesHold.reset(m_indices.size());
    }
    if (m_sliceFilled < m_slice.count()) {
        unsigned int read = 0;
        while (read < workLeft && m_sliceFilled < m_slice.count()) {
            const unsigned int y = interlacedRow(m_rowsRead, height());
            const bool kept = m_slice.holds(y);
            if (!readRow(kept ? m_slice.row(y) : m_indices.data())) return fail(Result::Damaged, m_lzw->damage);
            if (kept) ++m_sliceFilled;
            ++read;
        }
        addWork(read * rowPixels);
        if (m_sliceFilled < m_slice.count()) return Result::Decoded;
        workLeft -= std::min(workLeft, read);
    }
    // Rows of the complete slice go out, at least one, at most the rows asked for.
    const unsigned int handed = rowsHandedOut() - m_slice.first();
    const unsigned int count = std::clamp(workLeft, 1u, m_slice.count() - handed);
    if (m_rgba.size() < rowPixels * 4 * count) {
        m_rgba.resize(rowPixels * 4 * count);
        m_rgbaHold.reset(m_rgba.size());
    }
    for (unsigned int i = 0; i < count; ++i)
        colour(m_slice.row(rowsHandedOut() + i), rowPixels, &m_rgba[i * rowPixels * 4]);
    handOut(count, m_rgba.data(), band);
    if (rowsHandedOut() - m_slice.first() == m_slice.count()) m_slice.clear();
    return Result::Decoded;
}

void Reader::release()
{
    m_lzw.reset();
    m_slice.clear();
    std::vector<uint8_t>().swap(m_indices);
    std::vector<uint8_t>().swap(m_rgba);
    m_indicesHold.reset();
    m_rgbaHold.reset();
}

} // namespace GifBands
} // namespace engine
