// Files of a kilobyte or two whose headers declare 8192 x 8192 pixels over
// 64 x 64 of data, in forms whose codes can stand for many pixels without
// data: run-length BMPs that move past the rows they leave (each move passes
// up to 255 rows in four bytes) and arithmetic-coded JPEGs (whose decoder
// reads nothing but zeros once its data ends). Like the other files whose
// headers lie, they get no storage of their declared size and are dropped
// after one log line, and their decoders hold nothing of that size; codes
// that hold their picture at the bound's rate still show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/DecodeMemory.h"
#include "engine/render/Renderer.h"
#include "engine/render/StorageRecord.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr unsigned int kSide = 8192;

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
    render_test::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    arithmetic.declaredWidth = arithmetic.declaredHeight = kSide;
    render_test::JpegOptions arithmeticProgressive = arithmetic;
    arithmeticProgressive.progressive = true;
    const std::vector<Case> cases = {
        {"runs8.bmp", render_test::movingRunLengthBmp(kSide, 8)},
        {"runs4.bmp", render_test::movingRunLengthBmp(kSide, 4)},
        {"arithmetic.jpg", render_test::jpegPicture(64, 64, arithmetic).bytes},
        {"arithmetic-progressive.jpg", render_test::jpegPicture(64, 64, arithmeticProgressive).bytes},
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

// The bound sits at a byte of codes for 8192 pixels (about what a byte of a
// 1-bit PNG's deflate data gives at best), the sizes below written out: a
// picture whose codes leave nearly all of it to colour 0 (a row of runs, then
// moves past the rest) shows up to there with the pixels SDL_image gives, and
// is dropped a row beyond; a picture of one colour in arithmetic coding (208
// bytes at any size) shows at 1024 x 1024 and is dropped at 2048 x 2048.
TEST_F(LyingCodesStorageTest, CodesThatHoldTheirPictureShowUpToAByteFor8192Pixels)
{
    struct Case {
        std::string name;
        std::string bytes;
        bool shows;
    };
    std::vector<Case> cases;
    for (const unsigned int bits : {8u, 4u}) {
        // 174 bytes of codes: a bottom row of 1024 pixels in runs (12 with its
        // end), 40 moves of 255 rows (160) and the picture's end (2).
        const std::string run = bits == 8 ? std::string("\xFF\x01") : std::string("\xFF\x11");
        std::string codes = run + run + run + run + (bits == 8 ? "\x04\x01" : "\x04\x11") + std::string("\0\0", 2);
        for (int move = 0; move < 40; ++move) codes += std::string("\0\2\0\xFF", 4);
        codes += std::string("\0\1", 2);
        ASSERT_EQ(codes.size(), 174u);
        const std::string name = std::to_string(bits) + "-bit moves";
        cases.push_back({name + " of 1024 x 1392", render_test::runLengthBmp(1024, 1392, bits, codes), true});
        cases.push_back({name + " of 1024 x 1393", render_test::runLengthBmp(1024, 1393, bits, codes), false});
    }
    render_test::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    for (const unsigned int side : {1024u, 2048u}) {
        const std::vector<uint8_t> oneColour(size_t(side) * side * 3, 128);
        const std::string bytes = render_test::jpegBytes(side, side, oneColour, arithmetic);
        ASSERT_EQ(bytes.size(), 208u);
        cases.push_back({"arithmetic coding of one colour at " + std::to_string(side), bytes, side == 1024});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("picture", c.bytes);
        testing_support::LogCapture log;
        const std::vector<uint8_t> now = render_test::decodedWhole("picture");
        auto* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithImageFileDecodedOnUse("picture")) << "its header alone is read at load";
        std::vector<uint8_t> onUse;
        render_test::sentLikeABackend(*texture, onUse);
        texture->release();
        if (!c.shows) {
            EXPECT_TRUE(now.empty()) << "decoded now";
            EXPECT_TRUE(onUse.empty()) << "sent on use";
            EXPECT_EQ(log.count("damaged"), 2) << "one line each way";
            continue;
        }
        int width = 0;
        int height = 0;
        std::vector<uint8_t> sdl;
        ASSERT_TRUE(render_test::readPng(dir.file("picture"), width, height, sdl)) << "SDL_image reads it";
        const std::vector<uint8_t> expected = render_test::premultiplied(sdl);
        EXPECT_TRUE(now == expected) << "decoded now";
        EXPECT_TRUE(onUse == expected) << "sent on use";
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}
