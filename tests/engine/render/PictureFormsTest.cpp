// Every form a picture may take beside PNG (JPEG, GIF, BMP) is decoded as
// PNG's forms are: a band of rows at a time, to the pixels the same picture
// gives as PNG (JPEG within a few levels) and that SDL_image gave for it,
// costing at most a quarter more than the same picture as 8-bit RGBA PNG;
// a file cut short, or whose header declares more than it holds, is dropped
// after one log line without anything of its declared size being made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/DecodeMemory.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using render_test::difference;
using render_test::PictureForm;
using render_test::premultiplied;

namespace {

class PictureFormsTest : public render_test::RenderFixture {
protected:
    // The picture `form` writes, as `name` below the game folder; what it holds goes to `shown`.
    void writeForm(const PictureForm& form, const std::string& name, unsigned int width, unsigned int height,
                   std::vector<uint8_t>& shown)
    {
        render_test::Written written = form.write(width, height);
        dir.write(name, written.bytes);
        shown = std::move(written.rgba);
    }
};

} // namespace

TEST_F(PictureFormsTest, EveryFormDecodesInBandsToTheSamePictureAsPng)
{
    for (const PictureForm& form : render_test::everyOtherForm()) {
        SCOPED_TRACE(form.name);
        std::vector<uint8_t> shown;
        writeForm(form, "picture", 37, 29, shown);
        ASSERT_TRUE(render_test::writePng(dir.file("same.png"), 37, 29, shown));
        const std::vector<uint8_t> asPng = render_test::decodedWhole("same.png");
        ASSERT_EQ(asPng, premultiplied(shown));

        render_test::Bands bands;
        ASSERT_TRUE(render_test::decodeInBands("picture", 5, bands));
        unsigned int next = 0;
        for (const auto& [first, count] : bands.rows) {
            EXPECT_EQ(first, next);
            EXPECT_TRUE(count >= 1 && count <= 5) << count;
            next = first + count;
        }
        EXPECT_EQ(next, 29u);
        EXPECT_LE(difference(bands.bytes, asPng), form.tolerance);
        EXPECT_EQ(render_test::decodedWhole("picture"), bands.bytes) << "decoded whole, the same";
        if (form.sameAsSdlImage) {
            int width = 0;
            int height = 0;
            std::vector<uint8_t> sdl;
            ASSERT_TRUE(render_test::readPng(dir.file("picture"), width, height, sdl)) << "SDL_image reads it";
            EXPECT_EQ(premultiplied(sdl), bands.bytes) << "as SDL_image gave it";
        }
    }
}

// Run-length codes as writers of such files use them: runs, stretches of
// colours as they are (odd ones padded), a row ended early (the rest keeps
// colour 0), moves right and up past rows; the pixels are those SDL_image
// gave for them.
TEST_F(PictureFormsTest, RunLengthCodesGiveThePixelsSdlImageGave)
{
    struct Case {
        const char* name;
        unsigned int width, height, bits;
        std::string codes;
    };
    const std::string end("\0\1", 2), eol("\0\0", 2);
    for (const Case& c : {
             Case{"runs and stretches", 5, 3, 8,
                  std::string("\5\1", 2) + eol + std::string("\0\3\0\1\2\0\2\3", 8) + eol + "\3\2\2\4" + end},
             Case{"a row ended early", 6, 3, 8,
                  std::string("\2\5", 2) + eol + std::string("\6\7", 2) + eol + "\1\3" + end},
             Case{"moves", 6, 4, 8, std::string("\2\5\0\2\1\2\3\6", 8) + eol + "\6\1" + end},
             Case{"4 bits", 5, 2, 4,
                  std::string("\5\x12", 2) + eol + std::string("\0\5\x01\x23\x40\0", 6) + end},
             Case{"4 bits, odd runs", 7, 2, 4,
                  std::string("\3\xAB\4\x5C", 4) + eol + std::string("\0\3\xDE\xF0\4\x12", 6) + end},
         }) {
        SCOPED_TRACE(c.name);
        dir.write("runs.bmp", render_test::runLengthBmp(c.width, c.height, c.bits, c.codes));
        int width = 0;
        int height = 0;
        std::vector<uint8_t> sdl;
        ASSERT_TRUE(render_test::readPng(dir.file("runs.bmp"), width, height, sdl)) << "SDL_image reads it";
        render_test::Bands bands;
        ASSERT_TRUE(render_test::decodeInBands("runs.bmp", 1, bands));
        EXPECT_EQ(bands.bytes, premultiplied(sdl));
    }
}

// The memory a picture costs on its way to a backend, whatever its form,
// with the backend's own copy counted from its first band: at most a
// quarter more than the same picture costs as 8-bit RGBA PNG. A picture of
// several scans (a progressive JPEG) holds its coefficients while its scans
// are read (three quarters of the picture at the usual subsampling), but no
// longer once its rows go out.
TEST_F(PictureFormsTest, EveryFormCostsWithinAQuarterMoreThanTheSamePictureAsEightBitRgbaPng)
{
    const auto peakOf = [](const std::string& name, const std::vector<uint8_t>& expected, int tolerance) {
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_TRUE(texture->initWithImageFileDecodedOnUse(name));
        std::vector<uint8_t> sent;
        size_t withStorage = 0;
        render_test::sentLikeABackend(*texture, sent, &withStorage);
        texture->release();
        EXPECT_EQ(sent.size(), expected.size());
        for (size_t i = 0; i < std::min(sent.size(), expected.size()); ++i)
            if (std::abs(int(sent[i]) - int(expected[i])) > tolerance) {
                ADD_FAILURE() << "byte " << i << " sent " << int(sent[i]) << ", expected " << int(expected[i]);
                break;
            }
        return withStorage;
    };
    constexpr unsigned int kSide = 256;
    for (const PictureForm& form : render_test::everyOtherForm()) {
        SCOPED_TRACE(form.name);
        std::vector<uint8_t> shown;
        writeForm(form, "sheet", kSide, kSide, shown);
        ASSERT_TRUE(render_test::writePng(dir.file("sheet.png"), kSide, kSide, shown));
        const size_t png = peakOf("sheet.png", premultiplied(shown), 0);
        ASSERT_LT(png, size_t(kSide) * kSide * 6) << "the 8-bit RGBA PNG goes in bands";
        const size_t peak = peakOf("sheet", premultiplied(shown), form.tolerance);
        EXPECT_LE(4 * peak, 5 * png) << peak << " bytes held at most with the copy, against " << png;
    }
}

// Each form cut in half and, for every form, a file of a few kilobytes at
// most whose header declares 16384 x 16384 pixels: on the way to a backend, a
// few megabytes are held at most (the declared picture is a gigabyte), the
// picture is dropped after one log line, and it is never decoded again.
TEST_F(PictureFormsTest, AFileCutShortOrWhoseHeaderLiesIsDroppedAfterOneLogLine)
{
    std::vector<render_test::LyingFile> files = render_test::lyingFiles(16384);
    for (const PictureForm& form : render_test::everyOtherForm()) {
        const std::string bytes = form.write(64, 64).bytes;
        files.push_back({std::string("cut ") + form.name, bytes.substr(0, bytes.size() / 2)});
    }
    for (const render_test::LyingFile& file : files) {
        SCOPED_TRACE(file.name);
        const bool lying = file.name.rfind("lying", 0) == 0;
        if (lying) {
            ASSERT_LT(file.bytes.size(), 16384u);
        }
        dir.write(file.name, file.bytes);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImageDecodedOnUse(file.name);
        ASSERT_NE(texture, nullptr) << "its header alone is read at load";
        testing_support::LogCapture log;
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<uint8_t> sent;
            EXPECT_LT(render_test::sentLikeABackend(*texture, sent), size_t(4) << 20) << "attempt " << attempt;
            if (lying) {
                EXPECT_TRUE(sent.empty()) << "attempt " << attempt;
            }
        }
        EXPECT_TRUE(texture->decodeFailed());
        EXPECT_EQ(log.count(file.name), 1) << "logged once";
        EXPECT_EQ(log.count("damaged"), 1);
        // Decoded now, the same: nothing of its declared size is made.
        dir.write("now " + file.name, file.bytes);
        const size_t before = DecodeMemory::held();
        DecodeMemory::resetPeak();
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("now " + file.name), nullptr);
        EXPECT_LT(DecodeMemory::peak() - before, size_t(4) << 20) << "decoded now";
    }
}
