#include "engine/render/PngBands.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace engine {
namespace PngBands {

namespace {

// Slices of an interlaced picture: each sweep of the file keeps one.
constexpr unsigned int kSweeps = 8;
constexpr int kLastPass = 6;

// The file as libpng reads it: from its start, in order.
struct Source {
    PictureSource* file;
    size_t at;
};

void readFrom(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (!source->file->read(source->at, length, out)) png_error(png, "file cut short");
    source->at += length;
}

// libpng's message is kept for the caller's one log line about the picture.
void onError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// libpng's own allocations, counted as the decoder's: each block keeps its size in front.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp allocateBlock(png_structp, png_alloc_size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
    if (!block) return nullptr;
    new (block) DecodeMemory::Hold(kBlockHeader + size);
    return block + kBlockHeader;
}

void releaseBlock(png_structp, png_voidp pointer)
{
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    reinterpret_cast<DecodeMemory::Hold*>(block)->~Hold();
    std::free(block);
}

// Only plain C state lives in these frames: libpng leaves them by longjmp on damage.

// Reads the header and asks for 8-bit straight RGBA rows, whatever the form;
// the number of passes, 0 when the header does not hold.
int readHeader(png_structp png, png_infop info, Source* source, unsigned int width, unsigned int height)
{
    if (setjmp(png_jmpbuf(png))) return 0;
    png_set_read_fn(png, source, readFrom);
    png_read_info(png, info);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w != width || h != height) png_error(png, "size differs from the size checked");
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "rows of an unknown form");
    return passes;
}

bool readRows(png_structp png, unsigned int count, size_t rowBytes, uint8_t* buffer)
{
    if (setjmp(png_jmpbuf(png))) return false;
    for (unsigned int row = 0; row < count; ++row) png_read_row(png, buffer + row * rowBytes, nullptr);
    return true;
}

} // namespace

struct Reader::Decoder {
    ~Decoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source{nullptr, 0};
    std::string error;
    bool interlaced = false;
    // Interlaced: the next of the passes x height calls that read the picture,
    // and a row for the rows outside the slice kept.
    size_t call = 0;
    std::vector<uint8_t> scratch;
    DecodeMemory::Hold scratchHold;

    // Reads the calls up to, not including, `end`, or until `pixels` of the
    // picture were read, keeping the rows of `slice`; false on damage.
    bool readCalls(size_t end, size_t pixels, unsigned int width, unsigned int height, SliceRows& slice,
                   size_t& pixelsRead);
};

bool Reader::Decoder::readCalls(size_t end, size_t pixels, unsigned int width, unsigned int height, SliceRows& slice,
                                size_t& pixelsRead)
{
    if (setjmp(png_jmpbuf(png))) return false;
    while (call < end && pixelsRead < pixels) {
        const int pass = static_cast<int>(call / height);
        const auto y = static_cast<unsigned int>(call % height);
        // A row outside the pass is not written: only one the pass reads is made.
        const bool read = PNG_ROW_IN_INTERLACE_PASS(y, pass);
        png_read_row(png, read && slice.holds(y) ? slice.row(y) : scratch.data(), nullptr);
        if (read) pixelsRead += PNG_PASS_COLS(width, pass);
        ++call;
    }
    return true;
}

Reader::Reader(PictureSource source, unsigned int width, unsigned int height)
    : PictureBands::Reader(PictureBands::Form::Png, std::move(source), width, height)
{
}

Reader::~Reader() = default;

PictureBands::Result Reader::open()
{
    unsigned char signature[8] = {};
    if (!source().read(0, sizeof signature, signature) || png_sig_cmp(signature, 0, 8) != 0)
        return fail(Result::NotThisForm, "not a PNG file");
    auto decoder = std::make_unique<Decoder>();
    decoder->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &decoder->error, onError, onWarning, nullptr,
                                            allocateBlock, releaseBlock);
    decoder->info = decoder->png ? png_create_info_struct(decoder->png) : nullptr;
    if (!decoder->info) return fail(Result::Damaged, "no memory for the decoder");
    decoder->source = Source{&source(), 0};
    const int passes = readHeader(decoder->png, decoder->info, &decoder->source, width(), height());
    if (passes == 0) return fail(Result::Damaged, decoder->error);
    m_interlaced = passes > 1;
    if (m_interlaced) {
        decoder->scratch.resize(static_cast<size_t>(width()) * 4);
        decoder->scratchHold.reset(decoder->scratch.size());
    }
    m_decoder = std::move(decoder);
    return Result::Decoded;
}

PictureBands::Result Reader::advance(unsigned int rows, const PictureBands::Band& band)
{
    if (!m_decoder && !m_sliceReady && open() != Result::Decoded) return Result::Damaged;
    if (m_interlaced) return sweep(static_cast<size_t>(rows) * width(), band);

    const size_t rowBytes = static_cast<size_t>(width()) * 4;
    if (m_buffer.size() < rowBytes * rows) {
        m_buffer.resize(rowBytes * rows);
        m_bufferHold.reset(m_buffer.size());
    }
    if (!readRows(m_decoder->png, rows, rowBytes, m_buffer.data())) return fail(Result::Damaged, m_decoder->error);
    handOut(rows, m_buffer.data(), band);
    return Result::Decoded;
}

PictureBands::Result Reader::sweep(size_t workLeft, const PictureBands::Band& band)
{
    const size_t rowBytes = static_cast<size_t>(width()) * 4;
    if (m_slice.count() == 0)
        m_slice.begin(rowsHandedOut(), std::min((height() + kSweeps - 1) / kSweeps, height() - rowsHandedOut()),
                      rowBytes);
    if (!m_sliceReady) {
        // The slice is complete after the last pass's call for its last row.
        const size_t end = static_cast<size_t>(kLastPass) * height() + m_slice.first() + m_slice.count();
        size_t pixelsRead = 0;
        if (!m_decoder->readCalls(end, workLeft, width(), height(), m_slice, pixelsRead))
            return fail(Result::Damaged, m_decoder->error);
        addWork(pixelsRead);
        if (m_decoder->call < end) return Result::Decoded;
        m_decoder.reset(); // the next sweep reads the file from its start
        m_sliceReady = true;
        workLeft -= std::min(workLeft, pixelsRead);
    }
    // Rows of the complete slice go out, at least one, at most the rows asked for.
    const unsigned int handed = rowsHandedOut() - m_slice.first();
    const auto count = static_cast<unsigned int>(
        std::clamp<size_t>(workLeft / width(), 1, static_cast<size_t>(m_slice.count() - handed)));
    if (m_buffer.size() < rowBytes * count) {
        m_buffer.resize(rowBytes * count);
        m_bufferHold.reset(m_buffer.size());
    }
    m_slice.copy(rowsHandedOut(), count, m_buffer.data());
    handOut(count, m_buffer.data(), band);
    if (rowsHandedOut() - m_slice.first() == m_slice.count()) {
        m_slice.clear();
        m_sliceReady = false;
    }
    return Result::Decoded;
}

void Reader::release()
{
    m_decoder.reset();
    m_slice.clear();
    std::vector<uint8_t>().swap(m_buffer);
    m_bufferHold.reset();
}

} // namespace PngBands
} // namespace engine
