#pragma once

// Decodes a picture file a band of rows at a time, so that a large picture
// never sits in memory whole on its way to the GPU, whatever its form: PNG,
// JPEG, GIF or BMP, told by the file's first bytes. Every form comes out as
// 8-bit straight RGBA rows, the top row first. A reader makes nothing of the
// picture's declared size before its data decodes: a file that holds less
// than its header declares fails at its first missing band (most forms
// sooner), and the work done is bounded by the data the file holds.
// Readers make no GL calls and share nothing but the DecodeMemory account,
// so a reader may be driven from any one thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/PictureSource.h"

namespace engine {
namespace PictureBands {

// Straight RGBA rows firstRow .. firstRow + rowCount - 1, tightly packed; the
// bytes may be changed and are only valid during the call.
using Band = std::function<void(unsigned int firstRow, unsigned int rowCount, uint8_t* rgba)>;

enum class Result {
    Decoded,
    NotThisForm, // not a file of the reader's form: nothing handed out
    Damaged,     // some bands may have been handed out before the damage
};

enum class Form { Png, Jpeg, Gif, Bmp };

// The most pixels a byte of a picture's coded data may stand for: about
// what a byte of deflate data gives at its best in a 1-bit PNG (1032 bytes
// of 8 pixels). Codes that can stand for more, or for pixels without data
// (run-length row ends and moves, arithmetic coding, which reads zeros once
// its data ends), are held to it before anything is made by the declared
// size, so that a small file gets no storage or work that its bytes do not
// hold, as a PNG's data bounds its own.
constexpr size_t kMostPixelsPerByte = 8192;
// Whether `bytes` of coded data may hold a picture of width x height pixels.
inline bool mayHold(size_t bytes, unsigned int width, unsigned int height)
{
    return static_cast<uint64_t>(width) * height <= static_cast<uint64_t>(bytes) * kMostPixelsPerByte;
}

// The form of a file that starts with `data` (its first 8 bytes, or all of
// a shorter file); false when it is none of them.
bool formOf(const unsigned char* data, size_t size, Form& form);
// "PNG", "JPEG", "GIF" or "BMP".
const char* formName(Form form);

// One picture's decode, a part per call, for work spread over several
// frames: the reader keeps its place (and the file, and the decoder's state)
// between calls, and lets them go once the picture is done or has failed.
class Reader {
public:
    virtual ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Decodes about `rows` rows' worth of the picture (at least one row's
    // worth: see work()) and hands out the rows that are complete, at most
    // `rows` of them, as one band; a picture read in sweeps (interlaced) may
    // hand out none while a sweep reads. Decoded while the picture goes on
    // well (see done()); otherwise the reader is of no further use and
    // failure() says why.
    Result next(unsigned int rows, const Band& band);
    bool done() const { return m_nextRow >= m_height; }
    unsigned int rowsHandedOut() const { return m_nextRow; }
    // The work done so far, in rows of the picture: rows decoded and rows
    // handed out (the same rows, counted once, for a picture read in one go).
    size_t work() const { return m_width ? m_workPixels / m_width : 0; }
    const std::string& failure() const { return m_failure; }
    Form form() const { return m_form; }
    unsigned int width() const { return m_width; }
    unsigned int height() const { return m_height; }

protected:
    // `source` holds a whole file of `form` declaring width x height pixels.
    Reader(Form form, PictureSource source, unsigned int width, unsigned int height);

    // Decodes about `rows` rows' worth (1 up to the rows left) and hands the
    // rows completed out with handOut; fail() on damage.
    virtual Result advance(unsigned int rows, const Band& band) = 0;
    // The decoder's state goes: the picture is done or has failed.
    virtual void release() = 0;

    Result fail(Result result, std::string why);
    // Hands `count` rows at `rgba` out as the next band, counted as work.
    void handOut(unsigned int count, uint8_t* rgba, const Band& band);
    // Work besides handing rows out (a sweep's reading), in pixels.
    void addWork(size_t pixels) { m_workPixels += pixels; }
    PictureSource& source() { return m_source; }

private:
    void close();

    Form m_form;
    PictureSource m_source;
    unsigned int m_width;
    unsigned int m_height;
    unsigned int m_nextRow = 0;
    size_t m_workPixels = 0;
    Result m_result = Result::Decoded;
    std::string m_failure;
};

// A reader for the file in `source`, of the form its first bytes tell,
// declaring width x height pixels; null when it is in none of the forms.
std::unique_ptr<Reader> open(PictureSource source, unsigned int width, unsigned int height);

// The whole picture, `rowsAtOnce` rows a band; `failure` says why it was not.
Result decode(PictureSource source, unsigned int width, unsigned int height, unsigned int rowsAtOnce,
              const Band& band, std::string* failure = nullptr);

} // namespace PictureBands
} // namespace engine
