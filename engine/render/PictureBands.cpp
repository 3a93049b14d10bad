/*
 * Recognizes a picture by its first bytes and drives the matching band reader. open reads up to 8
 * head bytes, formOf matches them, and a format-specific Reader is built. next sizes each band,
 * and the subclass's advance hands rows out through handOut. The first failure is latched with its
 * reason and closes the source. decode loops next until every row is out.
 */
#include "engine/render/PictureBands.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/render/BmpBands.h"
#include "engine/render/GifBands.h"
#include "engine/render/JpegBands.h"
#include "engine/render/PngBands.h"

namespace engine {
namespace PictureBands {

bool formOf(const unsigned char* data, size_t size, Form& form)
{
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each test checks the length first, so a short head matches nothing it cannot hold. For
    // example, a 2-byte "BM" file is BMP.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) form = Form::Png;
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) form = Form::Jpeg;
    else if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        form = Form::Gif;
    else if (size >= 2 && data[0] == 'B' && data[1] == 'M') form = Form::Bmp;
    else return false;
    return true;
}

const char* formName(Form form)
{
    switch (form) {
    case Form::Png: return "PNG";
    case Form::Jpeg: return "JPEG";
    case Form::Gif: return "GIF";
    case Form::Bmp: return "BMP";
    }
    // Reached only for a value outside the four forms.
    return "picture";
}

Reader::Reader(Form form, PictureSource source, unsigned int width, unsigned int height)
    : m_form(form), m_source(std::move(source)), m_width(width), m_height(height)
{
}

Reader::~Reader() = default;

Result Reader::next(unsigned int rows, const Band& band)
{
    // A reader that has failed returns that same failure on every later call, without decoding
    // again.
    if (m_result != Result::Decoded || done()) return m_result;
    if (m_width == 0) return fail(Result::Damaged, "a picture of no pixels");
    // Example: with height 100, next row 96 and 16 rows asked, 4 rows are decoded. Asking for 0
    // rows decodes 1.
    const Result result = advance(std::clamp(rows, 1u, m_height - m_nextRow), band);
    // If advance already called fail, its own result and reason stand; otherwise a generic reason
    // is recorded.
    if (result != Result::Decoded) return m_result != Result::Decoded ? m_result : fail(result, "cannot be decoded");
    // Closing right after the last row frees the decoder and the source before the caller's loop
    // ends.
    if (done()) close();
    return Result::Decoded;
}

Result Reader::fail(Result result, std::string why)
{
    m_result = result;
    m_failure = std::move(why);
    close();
    return m_result;
}

void Reader::handOut(unsigned int count, uint8_t* rgba, const Band& band)
{
    // Pixels are counted before the band sees them: 16 rows of width 200 add 3200.
    m_workPixels += static_cast<size_t>(count) * m_width;
    band(m_nextRow, count, rgba);
    m_nextRow += count;
}

void Reader::close()
{
    // The subclass frees its decoder first, while the source is still open.
    release();
    m_source.close();
}

std::unique_ptr<Reader> open(PictureSource source, unsigned int width, unsigned int height)
{
    // When the source has fewer than 8 bytes, only that many are read, and formOf compares only
    // within length, so the zero fill never matches. The initial Png is read only after formOf
    // succeeds.
    unsigned char head[8] = {};
    const size_t length = std::min<size_t>(sizeof head, source.size());
    Form form = Form::Png;
    if (!source.read(0, length, head) || !formOf(head, length, form)) return nullptr;
    switch (form) {
    case Form::Png: return std::make_unique<PngBands::Reader>(std::move(source), width, height);
    case Form::Jpeg: return std::make_unique<JpegBands::Reader>(std::move(source), width, height);
    case Form::Gif: return std::make_unique<GifBands::Reader>(std::move(source), width, height);
    case Form::Bmp: return std::make_unique<BmpBands::Reader>(std::move(source), width, height);
    }
    return nullptr;
}

Result decode(PictureSource source, unsigned int width, unsigned int height, unsigned int rowsAtOnce,
              const Band& band, std::string* failure)
{
    const std::unique_ptr<Reader> reader = open(std::move(source), width, height);
    // A zero band size or height is reported as NotThisForm, like an unknown form.
    if (!reader || rowsAtOnce == 0 || height == 0) {
        if (failure) *failure = "not a picture of a known form";
        return Result::NotThisForm;
    }
    while (!reader->done()) {
        const Result result = reader->next(rowsAtOnce, band);
        if (result != Result::Decoded) {
            if (failure) *failure = reader->failure();
            return result;
        }
    }
    return Result::Decoded;
}

} // namespace PictureBands
} // namespace engine
