#include "engine/render/PngBands.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DecodeMemory.h"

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

// libpng's own allocations, counted as the decoder's: each block keeps its size in front.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp allocate(png_structp, png_alloc_size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
    if (!block) return nullptr;
    new (block) DecodeMemory::Hold(kBlockHeader + size);
    return block + kBlockHeader;
}

void release(png_structp, png_voidp pointer)
{
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    reinterpret_cast<DecodeMemory::Hold*>(block)->~Hold();
    std::free(block);
}

// Only plain C state lives in these frames: libpng leaves them by longjmp on damage.
bool readHeader(png_structp png, png_infop info, Source* source, unsigned int width, unsigned int height)
{
    if (setjmp(png_jmpbuf(png))) return false;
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
        return false;
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return true;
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
    Source source{nullptr, 0, 0};
};

Reader::Reader(std::string data, unsigned int width, unsigned int height)
    : m_data(std::move(data)), m_dataHold(m_data.size()), m_width(width), m_height(height)
{
}

Reader::~Reader() = default;

Result Reader::open()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_data.data());
    if (m_data.size() < 8 || png_sig_cmp(bytes, 0, 8) != 0 || m_width == 0 || m_height == 0)
        return Result::NotThisForm;
    auto decoder = std::make_unique<Decoder>();
    decoder->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning, nullptr, allocate,
                                            release);
    if (!decoder->png) return Result::NotThisForm;
    decoder->info = png_create_info_struct(decoder->png);
    if (!decoder->info) return Result::NotThisForm;
    decoder->source = Source{bytes, m_data.size(), 0};
    if (!readHeader(decoder->png, decoder->info, &decoder->source, m_width, m_height)) return Result::NotThisForm;
    m_decoder = std::move(decoder);
    return Result::Decoded;
}

Result Reader::next(unsigned int rows, const Band& band)
{
    if (m_failure != Result::Decoded || done()) return m_failure;
    if (!m_decoder) {
        m_failure = open();
        if (m_failure != Result::Decoded) {
            close();
            return m_failure;
        }
    }
    const unsigned int count = std::clamp(rows, 1u, m_height - m_nextRow);
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    if (m_buffer.size() < rowBytes * count) {
        m_buffer.resize(rowBytes * count);
        m_bufferHold.reset(m_buffer.size());
    }
    if (!readRows(m_decoder->png, count, rowBytes, m_buffer.data())) {
        m_failure = m_nextRow == 0 ? Result::NotThisForm : Result::Damaged;
        close();
        return m_failure;
    }
    band(m_nextRow, count, m_buffer.data());
    m_nextRow += count;
    if (done()) close();
    return Result::Decoded;
}

void Reader::close()
{
    m_decoder.reset();
    std::string().swap(m_data);
    std::vector<uint8_t>().swap(m_buffer);
    m_dataHold.reset();
    m_bufferHold.reset();
}

Result decode(const unsigned char* data, size_t size, unsigned int width, unsigned int height,
              unsigned int rowsAtOnce, const Band& band)
{
    if (rowsAtOnce == 0) return Result::NotThisForm;
    Reader reader(std::string(reinterpret_cast<const char*>(data), size), width, height);
    if (width == 0 || height == 0) return Result::NotThisForm;
    while (!reader.done()) {
        const Result result = reader.next(rowsAtOnce, band);
        if (result != Result::Decoded) return result;
    }
    return Result::Decoded;
}

} // namespace PngBands
} // namespace engine
