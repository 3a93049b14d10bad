#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/ImageFile.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderTestImages.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

using namespace engine;

namespace {

// A temporary folder that is the game folder while it lives: pictures are
// named below it, as a game names them.
class ImageFolder : public testing_support::TempDir {
public:
    ImageFolder() { CCFileUtils::sharedFileUtils()->setResourceRoot(path()); }
    ~ImageFolder() { CCFileUtils::purgeFileUtils(); }
};

// A PNG of 74 bytes that declares width x height: signature, header and end, no pixel data.
std::string tinyPngDeclaring(uint32_t width, uint32_t height)
{
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    png += be32(0) + "IEND" + be32(0xAE426082);
    png += std::string(74 - png.size(), '\0');
    return png;
}

bool declared(const std::string& bytes, unsigned int& width, unsigned int& height, std::string* error = nullptr)
{
    return ImageFile::declaredSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height,
                                   error);
}

std::string fileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageFileTest, ReadsTheDeclaredSizeOfEachKnownFormat)
{
    testing_support::TempDir dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFF00FF00u);
    ASSERT_EQ(IMG_SavePNG(surface, dir.file("a.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(surface, dir.file("a.jpg").c_str(), 80), 0);
    ASSERT_EQ(SDL_SaveBMP(surface, dir.file("a.bmp").c_str()), 0);
    SDL_FreeSurface(surface);
    // GIF: screen 37 x 21, one frame of 40 x 30 (the decoder sizes by the frame).
    const std::string gif = std::string("GIF89a\x25\x00\x15\x00\x00\x00\x00", 13) +
                            std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) +
                            std::string("\x2C\x00\x00\x00\x00\x28\x00\x1E\x00\x00", 10);
    struct Case {
        std::string name;
        std::string bytes;
        unsigned int width;
        unsigned int height;
    };
    for (const Case& c : {Case{"png", fileContent(dir.file("a.png")), 37, 21},
                          Case{"jpeg", fileContent(dir.file("a.jpg")), 37, 21},
                          Case{"bmp", fileContent(dir.file("a.bmp")), 37, 21}, Case{"gif", gif, 40, 30},
                          Case{"huge png", tinyPngDeclaring(60000, 60000), 60000, 60000}}) {
        unsigned int width = 0;
        unsigned int height = 0;
        ASSERT_TRUE(declared(c.bytes, width, height)) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST(ImageFileTest, UnknownOrCutHeadersAreRefused)
{
    for (const std::string& bytes : {std::string(), std::string("hello"), tinyPngDeclaring(5, 5).substr(0, 20),
                                     std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), std::string("BM12")}) {
        unsigned int width = 1;
        unsigned int height = 1;
        std::string error;
        EXPECT_FALSE(declared(bytes, width, height, &error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageFileTest, OversizedImagesAreRefusedBeforeDecoding)
{
    ImageFolder dir;
    for (uint32_t side : {60000u, 30000u, 16385u}) {
        dir.write("big.png", tinyPngDeclaring(side, 7));
        testing_support::LogCapture log;
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_FALSE(texture->initWithImageFile("big.png")) << side;
        texture->release();
        EXPECT_TRUE(log.contains("declares " + std::to_string(side) + " x 7 pixels")) << side;
        // Refused on the header: the decoder never ran, so it reports nothing.
        EXPECT_FALSE(log.contains("cannot decode")) << side;
    }
}

TEST(ImageFileTest, AnImageWithinTheLimitLoads)
{
    ImageFolder dir;
    ASSERT_TRUE(render_test::writePng(dir.file("ok.png"), 3, 2, [](int, int) { return render_test::Rgba{1, 2, 3, 255}; }));
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_TRUE(texture->initWithImageFile("ok.png"));
    EXPECT_EQ(texture->getPixelsWide(), 3u);
    EXPECT_EQ(texture->getPixelsHigh(), 2u);
    texture->release();
}

TEST(ImageFileTest, AFifoNamedLikeAnImageIsRefusedWithoutWaiting)
{
    ImageFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    testing_support::LogCapture log;
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_FALSE(texture->initWithImageFile("pipe.png"));
    texture->release();
    EXPECT_TRUE(log.contains("pipe.png\": not a regular file"));
}

} // namespace

namespace {

// A 2 x 1 picture (orange, then green) saved from a surface of `format`.
bool writeTwoPixels(const std::string& path, Uint32 format)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, SDL_BITSPERPIXEL(format), format);
    if (!surface) return false;
    if (surface->format->palette) {
        const SDL_Color colours[2] = {{250, 120, 10, 255}, {0, 200, 40, 255}};
        SDL_SetPaletteColors(surface->format->palette, colours, 0, 2);
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 250, 120, 10, 255));
    const SDL_Rect second{1, 0, 1, 1};
    SDL_FillRect(surface, &second, SDL_MapRGBA(surface->format, 0, 200, 40, 255));
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace

TEST(ImageFileTest, EveryStoredPixelLayoutGivesTheSameRgbaPixels)
{
    // Four bytes a pixel is taken over as it is; the rest is converted first.
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_INDEX8};
    ImageFolder dir;
    for (Uint32 format : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        ASSERT_TRUE(writeTwoPixels(dir.file("two.png"), format)) << SDL_GetError();
        CCTexture2D* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithImageFile("two.png"));
        EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{250, 120, 10, 255, 0, 200, 40, 255}));
        texture->release();
    }
}

TEST(ImageFileTest, HalfTransparentPixelsArePremultiplied)
{
    ImageFolder dir;
    ASSERT_TRUE(render_test::writePng(dir.file("half.png"), 1, 1, [](int, int) { return render_test::Rgba{200, 100, 0, 128}; }));
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImageFile("half.png"));
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{100, 50, 0, 128}));
    texture->release();
}

TEST(ImageFileTest, AnImageDecodedOnUseIsCheckedNowAndReadWhenItsPixelsAreAskedFor)
{
    ImageFolder dir;
    ASSERT_TRUE(render_test::writePng(dir.file("half.png"), 1, 1, [](int, int) { return render_test::Rgba{200, 100, 0, 128}; }));
    dir.write("empty.png", tinyPngDeclaring(5, 3)); // a header, but no pixels to decode
    dir.write("big.png", tinyPngDeclaring(16385, 7));
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool accepted;
        unsigned int width, height;
        std::vector<uint8_t> pixels;
        const char* logged;
    };
    for (const Case& c : {Case{"half.png", true, 1, 1, {100, 50, 0, 128}, ""},
                          Case{"empty.png", true, 5, 3, {}, "cannot read the pixels of"},
                          Case{"big.png", false, 0, 0, {}, "declares 16385 x 7 pixels"},
                          Case{"pipe.png", false, 0, 0, {}, "not a regular file"}}) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_EQ(texture->initWithImageFileDecodedOnUse(c.name), c.accepted);
        EXPECT_FALSE(log.contains("cannot decode")) << "decoded before its pixels were asked for";
        if (c.accepted) {
            EXPECT_EQ(texture->getPixelsWide(), c.width);
            EXPECT_EQ(texture->getPixelsHigh(), c.height);
            EXPECT_EQ(texture->pixels(), c.pixels);
        }
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        texture->release();
    }
}

using render_test::Bands;
using render_test::decodedWhole;
using render_test::decodeInBands;
using render_test::premultiplied;

TEST(ImageFileTest, APictureDecodedInBandsGivesTheWholeDecodersPixelsBandByBand)
{
    ImageFolder dir;
    ASSERT_TRUE(render_test::writePng(dir.file("five.png"), 3, 5, [](int x, int y) {
        return render_test::Rgba{uint8_t(40 * x), uint8_t(50 * y), 200, uint8_t(y == 2 ? 128 : 255)};
    }));
    Bands bands;
    ASSERT_TRUE(decodeInBands("five.png", 2, bands));
    EXPECT_EQ(bands.rows, (std::vector<std::pair<unsigned int, unsigned int>>{{0, 2}, {2, 2}, {4, 1}}));
    EXPECT_EQ(bands.bytes, decodedWhole("five.png"));
    EXPECT_EQ(bands.bytes[2 * 3 * 4 + 2], 100) << "premultiplied, as the whole picture";
}

TEST(ImageFileTest, EveryPngFormIsDecodedInBandsToItsPixels)
{
    ImageFolder dir;
    for (const render_test::PngForm& form : render_test::everyPngForm()) {
        SCOPED_TRACE(form.name);
        std::vector<uint8_t> straight;
        ASSERT_TRUE(render_test::writePngForm(dir.file("form.png"), 37, 29, form, straight));
        Bands bands;
        EXPECT_TRUE(decodeInBands("form.png", 5, bands));
        EXPECT_EQ(bands.bytes, premultiplied(straight));
        EXPECT_EQ(decodedWhole("form.png"), premultiplied(straight)) << "decoded whole";
    }
    // Pixels already in memory are not decoded again.
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImageFile("form.png"));
    EXPECT_FALSE(texture->decodeInBands(16, [](unsigned int, unsigned int, const uint8_t*) { FAIL(); }));
    texture->release();
}

// The memory a picture costs on its way to a backend: whatever its form, at
// most a quarter of the picture above what the same picture costs as 8-bit
// RGBA, the form decoded in bands (the backend's own copy, the same for all,
// counted in). Counted through the decoders' own account of what they hold.
TEST(ImageFileTest, EveryPngFormCostsWithinAQuarterMoreThanEightBitRgba)
{
    ImageFolder dir;
    constexpr unsigned int kSide = 256;
    constexpr size_t kPicture = size_t(kSide) * kSide * 4;
    const auto peakOf = [&dir](const render_test::PngForm& form) {
        std::vector<uint8_t> straight;
        EXPECT_TRUE(render_test::writePngForm(dir.file("sheet.png"), kSide, kSide, form, straight));
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_TRUE(texture->initWithImageFileDecodedOnUse("sheet.png"));
        std::vector<uint8_t> sent;
        const size_t peak = render_test::sentLikeABackend(*texture, sent);
        texture->release();
        EXPECT_EQ(sent, premultiplied(straight));
        return peak;
    };
    const size_t rgba = peakOf(render_test::everyPngForm().front());
    EXPECT_LT(rgba, kPicture / 4) << "the 8-bit RGBA picture goes in bands";
    for (const render_test::PngForm& form : render_test::everyPngForm()) {
        SCOPED_TRACE(form.name);
        const size_t peak = peakOf(form);
        EXPECT_LE(4 * (peak + kPicture), 5 * (rgba + kPicture)) << peak << " bytes held at most, against " << rgba;
    }
}

TEST(ImageFileTest, ADamagedPictureIsNotTakenAsDecodedInBands)
{
    ImageFolder dir;
    ASSERT_TRUE(render_test::writePng(dir.file("rows.png"), 64, 64, [](int x, int y) {
        return render_test::Rgba{uint8_t(x * 3 + y), uint8_t(y * 7), uint8_t(x ^ y), 255};
    }));
    const std::string whole = fileContent(dir.file("rows.png"));
    dir.write("cut.png", whole.substr(0, whole.size() / 2));
    dir.write("empty.png", tinyPngDeclaring(5, 3));
    for (const char* name : {"cut.png", "empty.png"}) {
        SCOPED_TRACE(name);
        testing_support::LogCapture log;
        Bands bands;
        EXPECT_FALSE(decodeInBands(name, 4, bands));
        EXPECT_TRUE(log.contains("damaged PNG"));
    }
}

// The same decode spread over calls, as a loading screen spreads it over its
// frames: each call goes on where the last one stopped, with its own band size.
TEST(ImageFileTest, APictureDecodedABandACallGoesOnWhereTheLastCallStopped)
{
    ImageFolder dir;
    ASSERT_TRUE(render_test::writePng(dir.file("seven.png"), 3, 7, [](int x, int y) {
        return render_test::Rgba{uint8_t(40 * x), uint8_t(30 * y), 200, uint8_t(y == 2 ? 128 : 255)};
    }));
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImageFileDecodedOnUse("seven.png"));
    const std::unique_ptr<CCTexture2D::BandReader> reader = texture->bandReader();
    ASSERT_NE(reader, nullptr);
    Bands bands;
    const auto keep = [&bands](unsigned int first, unsigned int count, const uint8_t* rgba) {
        bands.rows.emplace_back(first, count);
        bands.bytes.insert(bands.bytes.end(), rgba, rgba + 3 * 4 * count);
    };
    for (unsigned int rows : {1u, 3u, 0u, 5u}) {
        EXPECT_FALSE(reader->done());
        EXPECT_TRUE(reader->next(rows, keep));
    }
    EXPECT_TRUE(reader->done());
    EXPECT_EQ(reader->rowsDone(), 7u);
    EXPECT_EQ(bands.rows, (std::vector<std::pair<unsigned int, unsigned int>>{{0, 1}, {1, 3}, {4, 1}, {5, 2}}));
    EXPECT_EQ(bands.bytes, decodedWhole("seven.png"));
    texture->release();

    // Pixels in memory are not read again.
    texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImageFile("seven.png"));
    EXPECT_EQ(texture->bandReader(), nullptr);
    texture->release();
}

TEST(ImageFileTest, APictureDamagedPartWayStopsItsBandsThere)
{
    ImageFolder dir;
    // Noise: the compressed rows stand in the file in about the order of the picture's rows.
    ASSERT_TRUE(render_test::writePng(dir.file("rows.png"), 64, 64, [](int x, int y) {
        const uint32_t n =
            ((static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u)) * 2654435761u;
        return render_test::Rgba{uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), 255};
    }));
    const std::string whole = fileContent(dir.file("rows.png"));
    dir.write("cut.png", whole.substr(0, whole.size() * 3 / 4));
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImageFileDecodedOnUse("cut.png"));
    const std::unique_ptr<CCTexture2D::BandReader> reader = texture->bandReader();
    ASSERT_NE(reader, nullptr);
    testing_support::LogCapture log;
    unsigned int handedOut = 0;
    bool going = true;
    for (int call = 0; call < 64 && going && !reader->done(); ++call)
        going = reader->next(4, [&handedOut](unsigned int, unsigned int count, const uint8_t*) { handedOut += count; });
    EXPECT_FALSE(going);
    EXPECT_FALSE(reader->done());
    EXPECT_GT(handedOut, 0u);
    EXPECT_LT(handedOut, 64u);
    EXPECT_FALSE(reader->next(4, [](unsigned int, unsigned int, const uint8_t*) { FAIL(); })) << "it stays stopped";
    EXPECT_TRUE(log.contains("damaged PNG"));
    texture->release();
}
