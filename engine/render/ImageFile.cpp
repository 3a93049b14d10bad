#include "engine/render/ImageFile.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/platform/CCFileUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace ImageFile {

namespace {

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t bigEndian16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t littleEndian16(const unsigned char* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t littleEndian32(const unsigned char* p) { return littleEndian16(p + 2) << 16 | littleEndian16(p); }

bool fail(std::string* error, const char* text)
{
    if (error) *error = text;
    return false;
}

bool pngSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height, std::string* error)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return fail(error, "PNG header cut short");
    width = bigEndian32(data + 16);
    height = bigEndian32(data + 20);
    return true;
}

bool isJpegFrameMarker(unsigned char marker)
{
    // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool jpegSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height, std::string* error)
{
    size_t at = 2; // after SOI
    while (at + 1 < size) {
        if (data[at] != 0xFF) return fail(error, "JPEG marker expected");
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) break; // end of image, start of scan: no frame header before
        if (at + 2 > size) break;
        const size_t length = bigEndian16(data + at);
        if (length < 2) return fail(error, "JPEG segment length below 2");
        if (isJpegFrameMarker(marker)) {
            if (at + 7 > size) break;
            height = bigEndian16(data + at + 3);
            width = bigEndian16(data + at + 5);
            return true;
        }
        at += length;
    }
    return fail(error, "JPEG without a frame header");
}

bool gifSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height, std::string* error)
{
    if (size < 13) return fail(error, "GIF header cut short");
    width = littleEndian16(data + 6);
    height = littleEndian16(data + 8);
    // The decoder sizes its picture by the first frame, which may be larger than the screen.
    size_t at = 13;
    if (data[10] & 0x80) at += 3u << ((data[10] & 0x07) + 1);
    while (at < size) {
        if (data[at] == 0x2C) { // image descriptor
            if (at + 9 > size) break;
            width = std::max(width, littleEndian16(data + at + 5));
            height = std::max(height, littleEndian16(data + at + 7));
            return true;
        }
        if (data[at] != 0x21 || at + 2 > size) break; // not an extension: the declared screen stands
        at += 2;
        while (at < size && data[at] != 0) at += size_t(data[at]) + 1; // sub-blocks
        ++at;
    }
    return true;
}

bool bmpSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height, std::string* error)
{
    if (size < 26) return fail(error, "BMP header cut short");
    if (littleEndian32(data + 14) == 12) { // the old OS/2 header: 16-bit sizes
        width = littleEndian16(data + 18);
        height = littleEndian16(data + 20);
        return true;
    }
    const auto w = static_cast<int32_t>(littleEndian32(data + 18));
    const auto h = static_cast<int32_t>(littleEndian32(data + 22)); // negative: rows from the top
    width = w < 0 ? 0u - static_cast<uint32_t>(w) : static_cast<uint32_t>(w);
    height = h < 0 ? 0u - static_cast<uint32_t>(h) : static_cast<uint32_t>(h);
    return true;
}

} // namespace

bool declaredSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height,
                  std::string* error)
{
    width = height = 0;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return pngSize(data, size, width, height, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return jpegSize(data, size, width, height, error);
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return gifSize(data, size, width, height, error);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return bmpSize(data, size, width, height, error);
    return fail(error, "not a PNG, JPEG, GIF or BMP image");
}

namespace {

bool readChecked(const std::string& name, unsigned int maxSide, std::string& bytes, unsigned int& width,
                 unsigned int& height)
{
    // Opened afresh through the game folder at every read: a picture read
    // again after its check (sent to the GPU later, or again after an upload)
    // is walked again, never read through a path made earlier.
    std::string error;
    const RegularFile::Descriptor file = CCFileUtils::sharedFileUtils()->openFile(name, nullptr, &error);
    if (file.get() < 0 || !RegularFile::read(file.get(), bytes, &error)) {
        debugLog("[CCTexture2D] cannot read image \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    if (!declaredSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height, &error)) {
        debugLog("[CCTexture2D] cannot read image \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        debugLog("[CCTexture2D] image \"%s\" declares %u x %u pixels (at most %u x %u are loaded): not loaded",
                 name.c_str(), width, height, maxSide, maxSide);
        return false;
    }
    return true;
}

} // namespace

bool readSize(const std::string& name, unsigned int maxSide, unsigned int& width, unsigned int& height)
{
    std::string bytes;
    return readChecked(name, maxSide, bytes, width, height);
}

bool read(const std::string& name, unsigned int maxSide, std::string& bytes)
{
    unsigned int width = 0;
    unsigned int height = 0;
    return readChecked(name, maxSide, bytes, width, height);
}

} // namespace ImageFile
} // namespace engine
