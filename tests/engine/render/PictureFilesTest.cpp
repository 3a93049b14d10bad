// The picture files a game may ship, as the player takes them whatever way
// they are asked for (decoded now, or on use as a backend sends them): every
// form it decodes at every shape up to the largest side, told by its bytes
// whatever its name, complete files that lack their end marker or carry bytes
// after it; and files of the forms it does not decode, refused after one log
// line naming them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "tests/engine/render/DecodedPictures.h"
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/PngForms.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/SentToBackend.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using render_test::difference;
using render_test::premultiplied;
using render_test::Written;

namespace {

std::string fileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PictureFilesTest : public render_test::RenderFixture {
protected:
    // The file's pictures decoded now and sent on use (empty where refused or dropped).
    struct Shown {
        std::vector<uint8_t> now;
        std::vector<uint8_t> onUse;
        unsigned int width = 0;
        unsigned int height = 0;
    };

    Shown shown(const std::string& name)
    {
        Shown out;
        out.now = render_test::decodedWhole(name);
        auto* texture = new CCTexture2D();
        if (texture->initWithImageFileDecodedOnUse(name)) {
            out.width = texture->getPixelsWide();
            out.height = texture->getPixelsHigh();
            render_test::sentLikeABackend(*texture, out.onUse);
        }
        texture->release();
        return out;
    }

    // The JPEG forms of several scans in Huffman codes, by name.
    static std::vector<std::pair<std::string, render_test::JpegOptions>> severalScans()
    {
        render_test::JpegOptions progressive;
        progressive.progressive = true;
        render_test::JpegOptions greyProgressive = progressive;
        greyProgressive.grey = true;
        render_test::JpegOptions scanPerComponent;
        scanPerComponent.scanPerComponent = true;
        return {{"progressive", progressive}, {"grey progressive", greyProgressive},
                {"a scan a component", scanPerComponent}};
    }

    // An 8-bit RGBA PNG of a pattern with alpha, as a file's bytes.
    Written png(unsigned int width, unsigned int height)
    {
        Written written;
        written.rgba.resize(size_t(width) * height * 4);
        for (size_t i = 0; i < written.rgba.size(); ++i) written.rgba[i] = uint8_t((i / 4) * 13 + (i % 4) * 71);
        EXPECT_TRUE(render_test::writeRgbaPng(dir.file("written.png"), width, height, written.rgba));
        written.bytes = fileContent(dir.file("written.png"));
        return written;
    }
};

} // namespace

// Every form at one pixel, at sizes no power of two, as long thin strips and
// at the largest side loaded: decoded now and sent on use, the picture the
// file holds (JPEG within a few levels). A side one pixel longer is refused.
TEST_F(PictureFilesTest, EveryFormShowsAtEveryShapeUpToTheLargestSide)
{
    struct Size {
        unsigned int width, height;
    };
    const std::vector<Size> sizes = {{1, 1}, {17, 13}, {3000, 2}, {3000, 3}, {2, 3000}, {16384, 1}, {1, 16384}};
    std::vector<render_test::PictureForm> forms = render_test::everyOtherForm();
    forms.push_back({"8-bit RGBA PNG", [this](unsigned int w, unsigned int h) { return png(w, h); }, 0});
    for (const render_test::PictureForm& form : forms) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(form.name) + " " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            const Written written = form.write(size.width, size.height);
            dir.write("picture", written.bytes);
            const Shown got = shown("picture");
            EXPECT_EQ(got.width, size.width);
            EXPECT_EQ(got.height, size.height);
            const std::vector<uint8_t> expected = premultiplied(written.rgba);
            const int now = difference(got.now, expected);
            EXPECT_TRUE(now >= 0 && now <= form.tolerance) << "decoded now: " << now;
            const int onUse = difference(got.onUse, expected);
            EXPECT_TRUE(onUse >= 0 && onUse <= form.tolerance) << "sent on use: " << onUse;
        }
        SCOPED_TRACE(std::string(form.name) + " a pixel past the largest side");
        for (const Size& size : {Size{16385, 1}, Size{1, 16385}}) {
            dir.write("too-long", form.write(size.width, size.height).bytes);
            testing_support::LogCapture log;
            EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("too-long"), nullptr);
            EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImageDecodedOnUse("too-long"), nullptr);
            EXPECT_EQ(log.count("(at most 16384 x 16384 are loaded): not loaded"), 2);
        }
    }
}

// A picture is told by its first bytes, not by its name: games ship JPEGs
// named .png and the other way round.
TEST_F(PictureFilesTest, APictureIsReadByItsBytesWhateverItsName)
{
    struct Case {
        const char* name;
        Written written;
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"jpeg.png", render_test::jpegPicture(20, 12, {}), 3},
        {"png.jpg", png(20, 12), 0},
        {"gif.bmp", render_test::gifPicture(20, 12, 16, {}), 0},
        {"bmp.gif", render_test::bmpPicture(20, 12, {}), 0},
        {"gif.jpeg", render_test::gifPicture(20, 12, 16, {}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.written.bytes);
        const Shown got = shown(c.name);
        const std::vector<uint8_t> expected = premultiplied(c.written.rgba);
        const int now = difference(got.now, expected);
        EXPECT_TRUE(now >= 0 && now <= c.tolerance) << now;
        const int onUse = difference(got.onUse, expected);
        EXPECT_TRUE(onUse >= 0 && onUse <= c.tolerance) << onUse;
    }
}

// A file whose picture is all there shows it, though its end marker is
// missing (writers that stop after the last row, a copy that lost its last
// bytes) or bytes follow it; a BMP's last row needs no padding after it.
TEST_F(PictureFilesTest, ACompletePictureShowsWithoutItsEndMarkerOrWithBytesAfterIt)
{
    const Written pngFile = png(17, 13);
    const Written jpeg = render_test::jpegPicture(17, 13, {});
    const Written gif = render_test::gifPicture(17, 13, 16, {});
    render_test::GifOptions interlacedOptions;
    interlacedOptions.interlaced = true;
    const Written interlaced = render_test::gifPicture(17, 13, 16, interlacedOptions);
    const Written bmp = render_test::bmpPicture(17, 13, {});
    render_test::BmpOptions runs;
    runs.bits = 8;
    runs.compression = 1;
    const Written runLengths = render_test::bmpPicture(17, 13, runs);
    const std::string junk(100, 'x');
    struct Case {
        const char* name;
        const Written& picture;
        std::string bytes;
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"PNG without its end chunk", pngFile, pngFile.bytes.substr(0, pngFile.bytes.size() - 12), 0},
        {"PNG with bytes after its end", pngFile, pngFile.bytes + junk, 0},
        {"JPEG without its end marker", jpeg, jpeg.bytes.substr(0, jpeg.bytes.size() - 2), 3},
        {"JPEG without its last byte", jpeg, jpeg.bytes.substr(0, jpeg.bytes.size() - 1), 3},
        {"JPEG with bytes after its end", jpeg, jpeg.bytes + junk, 3},
        {"GIF without its trailer", gif, gif.bytes.substr(0, gif.bytes.size() - 1), 0},
        {"GIF without its last block's end and trailer", gif, gif.bytes.substr(0, gif.bytes.size() - 2), 0},
        {"interlaced GIF without its trailer", interlaced, interlaced.bytes.substr(0, interlaced.bytes.size() - 1),
         0},
        {"GIF with bytes after its trailer", gif, gif.bytes + junk, 0},
        {"BMP with bytes after its rows", bmp, bmp.bytes + junk, 0},
        {"BMP without its last row's padding", bmp, bmp.bytes.substr(0, bmp.bytes.size() - 1), 0},
        {"run-length BMP with bytes after its end", runLengths, runLengths.bytes + junk, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("picture", c.bytes);
        testing_support::LogCapture log;
        const Shown got = shown("picture");
        const std::vector<uint8_t> expected = premultiplied(c.picture.rgba);
        const int now = difference(got.now, expected);
        EXPECT_TRUE(now >= 0 && now <= c.tolerance) << "decoded now: " << now;
        const int onUse = difference(got.onUse, expected);
        EXPECT_TRUE(onUse >= 0 && onUse <= c.tolerance) << "sent on use: " << onUse;
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

// Files in forms the player does not decode (some of which SDL_image would
// have read) are refused at once, decoded now or on use, with one log line
// naming the file and the reason.
TEST_F(PictureFilesTest, FilesOfOtherFormsAreRefusedWithOneLogLine)
{
    std::string tga(18, '\0');
    tga[2] = 2;   // true colour
    tga[12] = 2;  // 2 x 2
    tga[14] = 2;
    tga[16] = 24; // bits a pixel
    std::string pcx(128, '\0');
    pcx[0] = 0x0A; // maker, version, run lengths, 8 bits, a 2 x 2 window, 3 planes, 2 bytes a row
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = 1;
    pcx[10] = 1;
    pcx[65] = 3;
    pcx[66] = 2;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"portable pixmap", std::string("P6\n2 2\n255\n") + std::string(12, '\x40')},
        {"XPM", "/* XPM */\nstatic char *x[] = {\n\"2 2 1 1\",\n\"a c #FF0000\",\n\"aa\",\n\"aa\"};\n"},
        {"QOI", std::string("qoif\0\0\0\2\0\0\0\2\4\0\xFE\xFF\0\0\xC2\0\0\0\0\0\0\0\1", 27)},
        {"TGA", tga + std::string(12, '\x40')},
        {"PCX", pcx + std::string(12, '\x40')},
        {"TIFF", std::string("II*\0\x08\0\0\0", 8) + std::string(64, '\0')},
        {"WEBP", std::string("RIFF\x20\0\0\0WEBPVP8 ", 16) + std::string(64, '\0')},
        {"ICO", std::string("\0\0\1\0\1\0", 6) + std::string(64, '\0')},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"><rect width=\"2\" height=\"2\"/></svg>"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".png";
        dir.write(name, c.bytes);
        for (const bool now : {true, false}) {
            testing_support::LogCapture log;
            CCTextureCache* cache = CCTextureCache::sharedTextureCache();
            EXPECT_EQ(now ? cache->addImage(name) : cache->addImageDecodedOnUse(name), nullptr);
            EXPECT_EQ(log.count("cannot read image \"" + name + "\": not a PNG, JPEG, GIF or BMP image"), 1);
            EXPECT_EQ(log.count("not a PNG, JPEG, GIF or BMP image"), 1) << "said once";
        }
    }
}

// A progressive JPEG whose scans are all there shows though its end marker
// is missing, as a baseline one does (SDL_image showed both), and so does a
// JPEG of a scan a component: a reader of several scans must not wait for
// the marker to know the last scan is in.
TEST_F(PictureFilesTest, AJpegOfSeveralScansWithoutItsEndMarkerShows)
{
    for (const auto& [name, options] : severalScans()) {
        SCOPED_TRACE(name);
        const Written jpeg = render_test::jpegPicture(40, 24, options);
        ASSERT_EQ(jpeg.bytes.substr(jpeg.bytes.size() - 2), std::string("\xFF\xD9", 2));
        dir.write("picture", jpeg.bytes.substr(0, jpeg.bytes.size() - 2));
        testing_support::LogCapture log;
        const Shown got = shown("picture");
        const std::vector<uint8_t> expected = premultiplied(jpeg.rgba);
        const int now = difference(got.now, expected);
        EXPECT_TRUE(now >= 0 && now <= 3) << "decoded now: " << now;
        const int onUse = difference(got.onUse, expected);
        EXPECT_TRUE(onUse >= 0 && onUse <= 3) << "sent on use: " << onUse;
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

// A JPEG of several scans cut short is dropped, decoded now or on use, with
// one log line each way: cut where a scan begins (the scans before it whole,
// so only the lack of the scans after it tells), or inside its last scan;
// and an arithmetic-coded one without its end marker, since its decoder
// reads zeros past its data, for a cut file as for a whole one.
TEST_F(PictureFilesTest, AJpegCutShortBetweenOrInsideItsScansIsDropped)
{
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (const auto& [name, options] : severalScans()) {
        const std::string bytes = render_test::jpegPicture(40, 24, options).bytes;
        std::vector<size_t> scans; // where each scan's header begins
        for (size_t i = 0; i + 1 < bytes.size(); ++i)
            if (uint8_t(bytes[i]) == 0xFF && uint8_t(bytes[i + 1]) == 0xDA) scans.push_back(i);
        ASSERT_GE(scans.size(), 3u) << name;
        for (size_t s = 1; s < scans.size(); ++s)
            cases.push_back({name + " cut before scan " + std::to_string(s + 1), bytes.substr(0, scans[s])});
        const size_t lastData = bytes.size() - 2 - scans.back();
        cases.push_back({name + " cut inside its last scan", bytes.substr(0, scans.back() + lastData / 2)});
    }
    render_test::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    for (const bool progressive : {false, true}) {
        arithmetic.progressive = progressive;
        const std::string name = progressive ? "arithmetic progressive" : "arithmetic";
        const std::string bytes = render_test::jpegPicture(40, 24, arithmetic).bytes;
        ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xD9", 2));
        cases.push_back({name + " without its end marker", bytes.substr(0, bytes.size() - 2)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("picture", c.bytes);
        testing_support::LogCapture log;
        const Shown got = shown("picture");
        EXPECT_TRUE(got.now.empty()) << "decoded now";
        EXPECT_EQ(got.width, 40u) << "its header alone is read at load";
        EXPECT_TRUE(got.onUse.empty()) << "sent on use";
        EXPECT_EQ(log.count("damaged JPEG"), 2) << "one line each way";
    }
}

// A JPEG cut short at any byte, in every form of Huffman codes (baseline and
// of several scans, with restart markers that a cut may fall before, inside
// or after, grey and CMYK), shows the whole file's picture or nothing, the
// same decoded now and on use: the end marker a cut file is given never
// lets a picture out with rows or refinements its data lacks. Cut where
// only the end marker is missing, its picture shows.
TEST_F(PictureFilesTest, AJpegCutAtAnyByteShowsItsWholePictureOrNothing)
{
    const auto with = [](auto change) {
        render_test::JpegOptions options;
        change(options);
        return options;
    };
    const std::vector<std::pair<std::string, render_test::JpegOptions>> forms = {
        {"baseline", with([](render_test::JpegOptions&) {})},
        {"baseline, a restart every MCU", with([](render_test::JpegOptions& o) { o.restartInterval = 1; })},
        {"baseline grey, a restart every 3 MCUs", with([](render_test::JpegOptions& o) {
             o.grey = true;
             o.restartInterval = 3;
         })},
        {"baseline CMYK", with([](render_test::JpegOptions& o) { o.cmyk = true; })},
        {"progressive", with([](render_test::JpegOptions& o) { o.progressive = true; })},
        {"progressive 4:4:4, a restart every 2 MCUs", with([](render_test::JpegOptions& o) {
             o.progressive = true;
             o.sampling = 1;
             o.restartInterval = 2;
         })},
        {"progressive grey", with([](render_test::JpegOptions& o) {
             o.progressive = true;
             o.grey = true;
         })},
        {"progressive CMYK", with([](render_test::JpegOptions& o) {
             o.progressive = true;
             o.cmyk = true;
         })},
        {"a scan a component, a restart every MCU", with([](render_test::JpegOptions& o) {
             o.scanPerComponent = true;
             o.restartInterval = 1;
         })},
    };
    for (const auto& [name, options] : forms) {
        SCOPED_TRACE(name);
        const std::string bytes = render_test::jpegPicture(24, 20, options).bytes;
        ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xD9", 2));
        dir.write("picture", bytes);
        const std::vector<uint8_t> whole = render_test::decodedWhole("picture");
        ASSERT_FALSE(whole.empty());
        size_t firstScan = 0; // a cut before it leaves the header short of a picture
        while (firstScan + 1 < bytes.size() && !(uint8_t(bytes[firstScan]) == 0xFF && uint8_t(bytes[firstScan + 1]) == 0xDA))
            ++firstScan;
        int shownCuts = 0;
        for (size_t cut = firstScan; cut < bytes.size(); ++cut) {
            dir.write("picture", bytes.substr(0, cut));
            testing_support::LogCapture log;
            const Shown got = shown("picture");
            EXPECT_TRUE(got.now.empty() || got.now == whole) << "cut at " << cut << " of " << bytes.size()
                                                             << ": decoded now, differing by "
                                                             << difference(got.now, whole);
            EXPECT_TRUE(got.onUse == got.now) << "cut at " << cut << ": sent on use unlike decoded now";
            if (!got.now.empty()) ++shownCuts;
            if (cut == bytes.size() - 2) {
                EXPECT_FALSE(got.now.empty()) << "only its end marker missing";
            }
            if (::testing::Test::HasFailure()) return; // one cut tells
        }
        EXPECT_GE(shownCuts, 1);
    }
}

// A GIF, BMP or PNG of every form cut short at any byte shows the whole
// file's picture or nothing, the same decoded now and on use: a cut that
// leaves rows, colours or a pass of an interlaced picture out never shows.
TEST_F(PictureFilesTest, AGifBmpOrPngCutAtAnyByteShowsItsWholePictureOrNothing)
{
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    for (const render_test::PictureForm& form : render_test::everyOtherForm())
        if (std::string(form.name).find("JPEG") == std::string::npos)
            files.emplace_back(form.name, form.write(19, 13).bytes);
    for (const render_test::PngForm& form : render_test::everyPngForm()) {
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(render_test::writePngForm(dir.file("written.png"), 19, 13, form, rgba)) << form.name;
        files.emplace_back(std::string(form.name) + " PNG", fileContent(dir.file("written.png")));
    }
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        dir.write("picture", bytes);
        const std::vector<uint8_t> whole = render_test::decodedWhole("picture");
        ASSERT_FALSE(whole.empty());
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            dir.write("picture", bytes.substr(0, cut));
            testing_support::LogCapture log;
            const Shown got = shown("picture");
            EXPECT_TRUE(got.now.empty() || got.now == whole)
                << "cut at " << cut << " of " << bytes.size() << ": decoded now, differing by "
                << difference(got.now, whole);
            EXPECT_TRUE(got.onUse == got.now) << "cut at " << cut << ": sent on use unlike decoded now";
            if (::testing::Test::HasFailure()) return; // one cut tells
        }
    }
}
