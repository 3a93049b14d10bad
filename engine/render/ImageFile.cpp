/*
 * Reads the picture size a PNG, JPEG, GIF or BMP header declares, without decoding. declaredSize
 * picks the format from the first bytes through PictureBands::formOf and hands off to one reader
 * per format. open takes a fresh descriptor from CCFileUtils, refuses it by byte size, wraps it in
 * a PictureSource, then refuses it by declared size against maxSide, logging each refusal.
 * readSize is open with the source dropped.
 */
#include "engine/render/ImageFile.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/BmpBands.h"
#include "engine/render/GifBands.h"
#include "engine/render/PictureBands.h"

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>
#include <utility>

namespace engine {
namespace ImageFile {

namespace {

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t bigEndian16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }

bool fail(std::string* error, const char* text)
{
    if (error) *error = text;
    return false;
}

bool pngSize(PictureSource& source, unsigned int& width, unsigned int& height, std::string* error)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    unsigned char head[24];
    // The chunk type sits at byte 12 and the big-endian width and height at 16 and 20; a file
    // under 24 bytes fails the read.
    if (!source.read(0, sizeof head, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
        return fail(error, "PNG header cut short");
    width = bigEndian32(head + 16);
    height = bigEndian32(head + 20);
    return true;
}

bool isJpegFrameMarker(unsigned char marker)
{
    // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool jpegSize(PictureSource& source, unsigned int& width, unsigned int& height, std::string* error)
{
    size_t at = 2; // after SOI
    unsigned char marker[2];
    // Each segment is 0xFF and a code, then for most a big-endian length that counts its own two
    // bytes, so at += length lands on the next marker. Running off the file's end leaves the loop
    // and fails.
    while (source.read(at, 2, marker)) {
        if (marker[0] != 0xFF) return fail(error, "JPEG marker expected");
        if (marker[1] == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD8)) continue; // no length
        if (marker[1] == 0xD9 || marker[1] == 0xDA) break; // end of image, start of scan: no frame header before
        unsigned char segment[7];
        if (!source.read(at, 2, segment)) break;
        const size_t length = bigEndian16(segment);
        // A length of 0 or 1 would not step past the length's own bytes, and the walk could loop
        // on one marker forever.
        if (length < 2) return fail(error, "JPEG segment length below 2");
        if (isJpegFrameMarker(marker[1])) {
            // A frame header holds length (2), precision (1), then height and width, two bytes
            // each: bytes 00 11 08 01 E0 02 80 give 640 x 480.
            if (!source.read(at, sizeof segment, segment)) break;
            height = bigEndian16(segment + 3);
            width = bigEndian16(segment + 5);
            return true;
        }
        at += length;
    }
    return fail(error, "JPEG without a frame header");
}

} // namespace

bool declaredSize(PictureSource& source, unsigned int& width, unsigned int& height, std::string* error)
{
    // Zeroed first so a failing header leaves 0 x 0 rather than the caller's earlier values.
    width = height = 0;
    unsigned char head[8] = {};
    // A file under 8 bytes is read only as far as it goes, and formOf is told that shorter length.
    const size_t length = std::min<size_t>(sizeof head, source.size());
    PictureBands::Form form = PictureBands::Form::Png;
    if (!source.read(0, length, head) || !PictureBands::formOf(head, length, form))
        return fail(error, "not a PNG, JPEG, GIF or BMP image");
    switch (form) {
    case PictureBands::Form::Png: return pngSize(source, width, height, error);
    case PictureBands::Form::Jpeg: return jpegSize(source, width, height, error);
    case PictureBands::Form::Gif: return GifBands::declaredSize(source, width, height, error);
    case PictureBands::Form::Bmp: {
        BmpBands::Header header;
        if (!BmpBands::readHeader(source, header, error)) return false;
        width = header.width;
        height = header.height;
        return true;
    }
    }
    return fail(error, "not a PNG, JPEG, GIF or BMP image");
}

bool declaredSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height,
                  std::string* error)
{
    // The bytes are copied into a string so that the same per-format readers serve a buffer in
    // memory.
    PictureSource source(std::string(reinterpret_cast<const char*>(data), size));
    return declaredSize(source, width, height, error);
}

bool open(const std::string& name, unsigned int maxSide, PictureSource& source, unsigned int& width,
          unsigned int& height)
{
    // Opened afresh through the game folder at every read: a picture read
    // again after its check (sent to the GPU later, or again after an upload)
    // is walked again, never read through a path made earlier.
    std::string error;
    RegularFile::Descriptor file = CCFileUtils::sharedFileUtils()->openFile(name, nullptr, &error);
    struct stat info {};
    // An unknown size or one over kMaxBytes sets error with the descriptor open; the test below
    // refuses these and a failed open alike.
    if (file.get() >= 0 && ::fstat(file.get(), &info) != 0) error = "cannot tell its size";
    else if (file.get() >= 0 && static_cast<unsigned long long>(info.st_size) > RegularFile::kMaxBytes)
        error = "larger than " + std::to_string(RegularFile::kMaxBytes) + " bytes";
    if (file.get() < 0 || !error.empty()) {
        debugLog("[CCTexture2D] cannot read image \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    source = PictureSource(std::move(file), static_cast<size_t>(info.st_size));
    if (!declaredSize(source, width, height, &error)) {
        debugLog("[CCTexture2D] cannot read image \"%s\": %s", name.c_str(), error.c_str());
        // Each refusal after the file went into source closes it again.
        source.close();
        return false;
    }
    // Zero sides are refused too, and each side is held to maxSide alone: with maxSide 4096, a
    // declared 5000 x 10 is refused.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        debugLog("[CCTexture2D] image \"%s\" declares %u x %u pixels (at most %u x %u are loaded): not loaded",
                 name.c_str(), width, height, maxSide, maxSide);
        source.close();
        return false;
    }
    return true;
}

bool readSize(const std::string& name, unsigned int maxSide, unsigned int& width, unsigned int& height)
{
    // The source is local and dropped on return; only width and height reach the caller.
    PictureSource source;
    return open(name, maxSide, source, width, height);
}

} // namespace ImageFile
} // namespace engine
