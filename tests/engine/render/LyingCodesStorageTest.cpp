// Files of a kilobyte or two whose headers declare 8192 x 8192 pixels over
// 64 x 64 of data, in forms whose codes can stand for many pixels without
// data: run-length BMPs that move past the rows they leave (each move passes
// up to 255 rows in four bytes) and arithmetic-coded JPEGs (whose decoder
// reads nothing but zeros once its data ends). Like the other files whose
// headers lie, they get no storage of their declared size and are dropped
// after one log line, and their decoders hold nothing of that size.
#include <gtest/gtest.h>

// clang-format off
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/DecodeMemory.h"
#include "engine/render/Renderer.h"
#include "engine/render/StorageRecord.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr unsigned int kSide = 8192;

// Run-length codes of 64 rows of 64 pixels, then moves up to the top row and the picture's end.
std::string movingRunLengths(unsigned int bits)
{
    std::string codes;
    for (int row = 0; row < 64; ++row) codes += std::string("\x40\x05\0\0", 4);
    for (unsigned int y = 64; y < kSide; y += 255) codes += std::string("\0\2\0\xFF", 4);
    codes += std::string("\0\1", 2);
    return render_test::runLengthBmp(kSide, kSide, bits, codes);
}

// A 64 x 64 JPEG in arithmetic coding whose frame header declares kSide x kSide.
std::string arithmeticJpeg(bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 64;
    info.image_height = 64;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.arith_code = TRUE;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(64 * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(40 + i % 150);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    // The frame header (SOF9 or SOF10): length, precision, height, width.
    for (size_t i = 2; i + 8 < bytes.size(); ++i)
        if (uint8_t(bytes[i]) == 0xFF && (uint8_t(bytes[i + 1]) == 0xC9 || uint8_t(bytes[i + 1]) == 0xCA)) {
            bytes[i + 5] = char(kSide >> 8);
            bytes[i + 6] = char(kSide & 0xFF);
            bytes[i + 7] = char(kSide >> 8);
            bytes[i + 8] = char(kSide & 0xFF);
            break;
        }
    return bytes;
}

class LyingCodesStorageTest : public render_test::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        renderer.setMakesCopies(true);
    }
};

} // namespace

TEST_F(LyingCodesStorageTest, AFileWhoseCodesStandForPixelsWithoutDataGetsNoStorage)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"runs8.bmp", movingRunLengths(8)},
        {"runs4.bmp", movingRunLengths(4)},
        {"arithmetic.jpg", arithmeticJpeg(false)},
        {"arithmetic-progressive.jpg", arithmeticJpeg(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 2048u) << "a file of a kilobyte or two";
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        renderer.storageRecord().clear();
        dir.write(c.name, c.bytes);
        testing_support::LogCapture log;
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(c.name);
        ASSERT_NE(texture, nullptr) << "its header alone is read at load";
        const size_t before = DecodeMemory::held();
        DecodeMemory::resetPeak();
        // Its first rows, a part a call as a loading screen sends them (a
        // progressive picture's scans come first).
        for (int call = 0; call < 20 && renderer.storageRecord().entries().empty() && !texture->decodeFailed();
             ++call) {
            size_t budget = 8 * size_t(kSide);
            renderer.uploadAhead(texture, budget);
        }
        EXPECT_TRUE(renderer.storageRecord().entries().empty())
            << "storage of " << renderer.storageRecord().entries().front().width << " x "
            << renderer.storageRecord().entries().front().height << " made with the first rows";
        EXPECT_LT(DecodeMemory::peak() - before, size_t(16) << 20) << "held by the decoders (the picture is 256 MiB)";
        EXPECT_TRUE(texture->decodeFailed());
        EXPECT_EQ(log.count("[CCTexture2D] cannot read the pixels of \"" + std::string(c.name) + "\""), 1);
    }
}
