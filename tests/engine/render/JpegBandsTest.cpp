// A JPEG of several scans (progressive, or a scan a component) read in
// bands: its rows are those libjpeg gives decoding the file whole, bit for
// bit, in every colour form and subsampling, whether they come from its
// coefficients rewritten as one scan (their memory gone by the first band)
// or from the coefficients themselves: a progressive picture short of its
// last refinements (which libjpeg guesses at from its scans), or one whose
// one scan would be too large to be worth holding.
#include <gtest/gtest.h>

// clang-format off
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
// clang-format on

#include <string>
#include <vector>

#include "engine/render/DecodeMemory.h"
#include "engine/render/PictureBands.h"
#include "engine/render/PictureSource.h"
#include "tests/engine/render/PictureForms.h"

using namespace engine;

namespace {

// A picture with detail in every block (every coefficient has work to do):
// gradients and `noiseBits` of noise, per component.
std::vector<uint8_t> detailed(unsigned int width, unsigned int height, unsigned int components,
                              unsigned int noiseBits)
{
    std::vector<uint8_t> samples;
    uint32_t noise = 12345;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            for (unsigned int c = 0; c < components; ++c) {
                noise = noise * 1103515245u + 12345u;
                samples.push_back(uint8_t(x * (3 + c) + y * (5 - c) + ((x / 5 + y / 3) % 4) * 8 + (noise >> (32 - noiseBits))));
            }
    return samples;
}

// The file decoded whole by libjpeg, as a decoder of it in one go gives it:
// straight RGBA, CMYK's (inverted, as Adobe's files store them) inks made
// colours; and the bytes its coefficients take.
std::vector<uint8_t> decodedByLibjpeg(const std::string& bytes, size_t& coefficientBytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.num_components == 4;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    coefficientBytes = 0;
    for (int c = 0; c < info.num_components; ++c)
        coefficientBytes += size_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks * 128;
    std::vector<uint8_t> rgba(size_t(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgba[size_t(info.output_scanline) * info.output_width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (cmyk)
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const unsigned int k = rgba[i + 3];
            for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * k + 127) / 255);
            rgba[i + 3] = 255;
        }
    return rgba;
}

// The rows the player's decoder gives in bands (none when it fails), and
// what the decode account held above its start at the first band.
std::vector<uint8_t> bandsOf(const std::string& bytes, unsigned int width, unsigned int height, std::string& failure,
                             size_t* heldAtFirstBand = nullptr)
{
    const size_t before = DecodeMemory::held();
    std::vector<uint8_t> rows;
    const PictureBands::Result result = PictureBands::decode(
        PictureSource(bytes), width, height, 16,
        [&](unsigned int, unsigned int count, const uint8_t* rgba) {
            if (rows.empty() && heldAtFirstBand) *heldAtFirstBand = DecodeMemory::held() - before;
            rows.insert(rows.end(), rgba, rgba + size_t(width) * 4 * count);
        },
        &failure);
    if (result != PictureBands::Result::Decoded) rows.clear();
    return rows;
}

} // namespace

TEST(JpegBandsTest, APictureOfSeveralScansGivesTheRowsOfItsWholeDecode)
{
    struct Case {
        const char* name;
        render_test::JpegOptions options;
        enum { Whole, WithoutEndMarker, WithoutLastScan } cut = Whole;
        bool rewritten = true;      // its coefficients gone by the first band
        unsigned int noiseBits = 2; // 8: noise alone, whose one scan would be too large to be worth holding
    };
    render_test::JpegOptions progressive;
    progressive.progressive = true;
    progressive.quality = 90;
    render_test::JpegOptions full = progressive;
    full.sampling = 1;
    render_test::JpegOptions grey = progressive;
    grey.grey = true;
    render_test::JpegOptions cmyk = progressive;
    cmyk.cmyk = true;
    render_test::JpegOptions arithmetic = progressive;
    arithmetic.arithmetic = true;
    render_test::JpegOptions finest = cmyk;
    finest.quality = 100;
    render_test::JpegOptions scanPerComponent;
    scanPerComponent.scanPerComponent = true;
    const std::vector<Case> cases = {
        {"progressive, 4:2:0", progressive},
        {"progressive, 4:4:4", full},
        {"progressive grey", grey},
        {"progressive CMYK", cmyk},
        {"progressive in arithmetic codes", arithmetic},
        {"a scan a component", scanPerComponent},
        {"progressive without its end marker", progressive, Case::WithoutEndMarker},
        {"progressive without its last refinement, ended", progressive, Case::WithoutLastScan, false},
        {"progressive CMYK of noise at the finest quality", finest, Case::Whole, false, 8},
    };
    constexpr unsigned int kWidth = 611, kHeight = 421; // no multiple of a block row
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned int components = c.options.grey ? 1 : c.options.cmyk ? 4 : 3;
        std::string bytes = render_test::jpegBytes(kWidth, kHeight, detailed(kWidth, kHeight, components, c.noiseBits),
                                                c.options);
        ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xD9", 2));
        if (c.cut == Case::WithoutEndMarker) bytes.resize(bytes.size() - 2);
        if (c.cut == Case::WithoutLastScan) bytes = bytes.substr(0, bytes.rfind("\xFF\xDA")) + "\xFF\xD9";
        size_t coefficients = 0;
        const std::vector<uint8_t> whole = decodedByLibjpeg(
            c.cut == Case::WithoutEndMarker ? bytes + "\xFF\xD9" : bytes, coefficients);

        size_t heldAtFirstBand = 0;
        std::string failure;
        const std::vector<uint8_t> bands = bandsOf(bytes, kWidth, kHeight, failure, &heldAtFirstBand);
        ASSERT_FALSE(bands.empty()) << failure;
        EXPECT_TRUE(bands == whole) << "the rows libjpeg gives decoding it whole";
        if (c.rewritten) {
            EXPECT_LT(heldAtFirstBand, coefficients) << "its coefficients gone";
        } else {
            EXPECT_GT(heldAtFirstBand, coefficients) << "its coefficients kept";
        }
    }
}

// ---- the one scan's neighbours: unusual forms, coefficients one scan's
// codes cannot hold, the memory the one scan's file takes, a reader dropped
// after its rewrite ----

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator's own count (its runtime's; gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <cstdlib>
#include <memory>

namespace {

// The bytes the process's allocator has handed out and not had back.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

struct Form {
    unsigned int components = 3; // given as RGB, grey or CMYK
    J_COLOR_SPACE stored = JCS_YCbCr;
    int sampling[4][2] = {{2, 2}, {1, 1}, {1, 1}, {1, 1}}; // h, v per component
    bool adobe = true; // the Adobe marker, where the stored colour space writes one
    unsigned int restartInterval = 0;
    bool progressive = false;
};

std::string formBytes(unsigned int width, unsigned int height, const std::vector<uint8_t>& samples, const Form& form)
{
    render_test::JpegOptions options;
    options.quality = 90;
    options.grey = form.components == 1;
    options.cmyk = form.components == 4;
    options.restartInterval = form.restartInterval;
    options.progressive = form.progressive;
    options.adjust = [&form](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, form.stored);
        for (unsigned int c = 0; c < form.components; ++c) {
            info.comp_info[c].h_samp_factor = form.sampling[c][0];
            info.comp_info[c].v_samp_factor = form.sampling[c][1];
        }
        if (!form.adobe) info.write_Adobe_marker = FALSE;
    };
    return render_test::jpegBytes(width, height, samples, options);
}

} // namespace

// A progressive picture holds the same coefficients as the one-scan picture
// of the same samples and tables: in every sampling, colour space and size
// (a row or column of pixels, less than a block, no multiple of the MCU,
// with restart markers) its rows are the one-scan picture's, bit for bit.
TEST(JpegBandsTest, AProgressivePictureOfEveryFormGivesTheRowsOfTheSamePictureInOneScan)
{
    struct Case {
        const char* name;
        Form form;
        unsigned int width, height;
    };
    Form yuv420;
    Form yuv422 = yuv420;
    yuv422.sampling[0][1] = 1;
    Form yuv411 = yuv420;
    yuv411.sampling[0][0] = 4;
    yuv411.sampling[0][1] = 1;
    Form yuv440 = yuv420;
    yuv440.sampling[0][0] = 1;
    Form chromaFiner = yuv420; // the colours sampled finer than the luma, one way
    chromaFiner.sampling[0][0] = 1;
    chromaFiner.sampling[0][1] = 1;
    chromaFiner.sampling[1][0] = 2;
    Form odd = yuv420; // three components of three samplings
    odd.sampling[0][0] = 3;
    odd.sampling[0][1] = 1;
    odd.sampling[2][0] = 3;
    Form restarts = yuv420;
    restarts.restartInterval = 3;
    Form rgb = yuv420; // stored as RGB, no colour transform
    rgb.stored = JCS_RGB;
    rgb.sampling[0][0] = rgb.sampling[0][1] = 1;
    Form grey;
    grey.components = 1;
    grey.stored = JCS_GRAYSCALE;
    grey.sampling[0][0] = grey.sampling[0][1] = 1;
    Form cmyk;
    cmyk.components = 4;
    cmyk.stored = JCS_CMYK;
    cmyk.sampling[0][0] = cmyk.sampling[0][1] = 1;
    Form cmykPlain = cmyk; // no Adobe marker: inks not inverted
    cmykPlain.adobe = false;
    Form ycck = cmyk;
    ycck.stored = JCS_YCCK;
    ycck.sampling[0][0] = ycck.sampling[0][1] = 2;
    const std::vector<Case> cases = {
        {"4:2:0, 1 x 1", yuv420, 1, 1},
        {"4:2:0, a column", yuv420, 1, 77},
        {"4:2:0, a row", yuv420, 93, 1},
        {"4:2:2", yuv422, 45, 29},
        {"4:1:1", yuv411, 67, 21},
        {"4:4:0", yuv440, 19, 53},
        {"colours finer than the luma", chromaFiner, 41, 27},
        {"samplings of three", odd, 50, 19},
        {"restart markers", restarts, 71, 43},
        {"RGB", rgb, 37, 23},
        {"grey, a column", grey, 1, 40},
        {"CMYK, Adobe's", cmyk, 33, 35},
        {"CMYK without Adobe's marker", cmykPlain, 33, 35},
        {"YCCK", ycck, 45, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> samples = detailed(c.width, c.height, c.form.components, 3);
        Form progressive = c.form;
        progressive.progressive = true;
        std::string failure;
        const std::vector<uint8_t> oneScan = bandsOf(formBytes(c.width, c.height, samples, c.form), c.width,
                                                     c.height, failure);
        ASSERT_FALSE(oneScan.empty()) << failure;
        const size_t before = DecodeMemory::held();
        const std::vector<uint8_t> rows = bandsOf(formBytes(c.width, c.height, samples, progressive), c.width,
                                                  c.height, failure);
        EXPECT_TRUE(rows == oneScan) << failure;
        EXPECT_EQ(DecodeMemory::held(), before);
    }
}

// Successive approximation lets a progressive file hold coefficients larger
// than one scan's Huffman codes may: its one scan cannot be written (libjpeg
// fails inside the writer), and its rows come from its coefficients, as
// libjpeg gives them decoding the file whole, with nothing left held.
TEST(JpegBandsTest, CoefficientsBeyondOneScansCodesGiveTheRowsFromTheCoefficients)
{
    constexpr unsigned int kWidth = 611, kHeight = 421;
    render_test::JpegOptions options;
    options.quality = 75; // its one scan, but for the coefficients changed, well within its bound
    const std::string plain = render_test::jpegBytes(kWidth, kHeight, detailed(kWidth, kHeight, 3, 1), options);
    // Its coefficients, some made larger than 1023, written progressively.
    jpeg_decompress_struct read{};
    jpeg_error_mgr readErrors{};
    read.err = jpeg_std_error(&readErrors);
    jpeg_create_decompress(&read);
    jpeg_mem_src(&read, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
    jpeg_read_header(&read, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&read);
    const jpeg_component_info& luma = read.comp_info[0];
    for (JDIMENSION row = 0; row < luma.height_in_blocks; ++row) {
        JBLOCKARRAY blocks = read.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&read), coefficients[0],
                                                          row, 1, TRUE);
        for (JDIMENSION column = 0; column < luma.width_in_blocks; column += 7)
            blocks[0][column][9] = JCOEF((row + column) % 2 ? 1500 : -1700);
    }
    jpeg_compress_struct write{};
    jpeg_error_mgr writeErrors{};
    write.err = jpeg_std_error(&writeErrors);
    jpeg_create_compress(&write);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&write, &out, &size);
    jpeg_copy_critical_parameters(&read, &write);
    jpeg_simple_progression(&write); // the AC coefficients first sent two bits short
    jpeg_write_coefficients(&write, coefficients);
    jpeg_finish_compress(&write);
    jpeg_destroy_compress(&write);
    jpeg_finish_decompress(&read);
    jpeg_destroy_decompress(&read);
    const std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);

    size_t coefficientBytes = 0;
    const std::vector<uint8_t> whole = decodedByLibjpeg(bytes, coefficientBytes);
    const size_t before = DecodeMemory::held();
    size_t heldAtFirstBand = 0;
    std::string failure;
    const std::vector<uint8_t> bands = bandsOf(bytes, kWidth, kHeight, failure, &heldAtFirstBand);
    ASSERT_FALSE(bands.empty()) << failure;
    EXPECT_TRUE(bands == whole) << "the rows libjpeg gives decoding it whole";
    EXPECT_GT(heldAtFirstBand, coefficientBytes) << "its coefficients kept";
    EXPECT_EQ(DecodeMemory::held(), before);
}

// The one scan's file is counted as the memory it takes: at the first band
// of a large progressive picture whose one scan is small, what the
// allocator has handed out for the decode is about what the account holds
// (libjpeg's own state is counted by estimate: a little slack): the room
// reserved for the file's bound is not kept beside the rows.
TEST(JpegBandsTest, TheOneScansFileTakesNoMoreMemoryThanTheAccountHolds)
{
    constexpr unsigned int kSide = 1024;
    render_test::JpegOptions progressive;
    progressive.progressive = true;
    std::string bytes = render_test::jpegBytes(kSide, kSide, detailed(kSide, kSide, 3, 1), progressive);
    std::unique_ptr<PictureBands::Reader> reader = PictureBands::open(PictureSource(std::move(bytes)), kSide, kSide);
    ASSERT_TRUE(reader);
    const size_t heldBefore = DecodeMemory::held();
    const size_t heapBefore = heapInUse();
    bool measured = false;
    size_t held = 0, heap = 0;
    while (!measured && !reader->done())
        ASSERT_EQ(reader->next(16,
                               [&](unsigned int, unsigned int, const uint8_t*) {
                                   held = DecodeMemory::held() - heldBefore;
                                   heap = heapInUse() - heapBefore;
                                   measured = true;
                               }),
                  PictureBands::Result::Decoded)
            << reader->failure();
    ASSERT_TRUE(measured);
    constexpr size_t kSlack = 256 * 1024;
    EXPECT_LE(heap, held + kSlack) << heap << " bytes handed out by the allocator, " << held << " held in the account";
}

// A reader dropped after its scans were rewritten as one gives all it held
// back, and the picture begun again (as a worker does with a picture let go
// and asked for again) is rewritten again to the same rows.
TEST(JpegBandsTest, AProgressivePictureDroppedAfterItsRewriteAndBegunAgainGivesTheSameRows)
{
    constexpr unsigned int kWidth = 611, kHeight = 421;
    render_test::JpegOptions progressive;
    progressive.progressive = true;
    const std::string bytes = render_test::jpegBytes(kWidth, kHeight, detailed(kWidth, kHeight, 3, 2), progressive);
    size_t coefficientBytes = 0;
    const std::vector<uint8_t> whole = decodedByLibjpeg(bytes, coefficientBytes);
    const size_t before = DecodeMemory::held();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::unique_ptr<PictureBands::Reader> reader = PictureBands::open(PictureSource(bytes), kWidth, kHeight);
        ASSERT_TRUE(reader);
        unsigned int bandsOut = 0;
        size_t heldAtFirstBand = 0;
        while (bandsOut < 2 && !reader->done())
            ASSERT_EQ(reader->next(16,
                                   [&](unsigned int, unsigned int, const uint8_t*) {
                                       if (bandsOut++ == 0) heldAtFirstBand = DecodeMemory::held() - before;
                                   }),
                      PictureBands::Result::Decoded);
        EXPECT_EQ(bandsOut, 2u);
        EXPECT_LT(heldAtFirstBand, coefficientBytes) << "rewritten as one scan";
        reader.reset();
        EXPECT_EQ(DecodeMemory::held(), before);
    }
    std::string failure;
    EXPECT_TRUE(bandsOf(bytes, kWidth, kHeight, failure) == whole) << failure;
    EXPECT_EQ(DecodeMemory::held(), before);
}

// A progressive picture read through its one scan's file gives back all it
// held, in the account and to the allocator alike, whether it was read whole
// or dropped after its first band or half its rows, and read again gives the
// same rows.
TEST(JpegBandsTest, AProgressivePictureReadWholeOrDroppedMidWayGivesBackAllItHeld)
{
    constexpr unsigned int kSide = 512;
    constexpr size_t kSlack = 64 * 1024;
    struct Case {
        const char* name;
        unsigned int components;
    };
    for (const Case& c : {Case{"colour", 3u}, Case{"grey", 1u}}) {
        SCOPED_TRACE(c.name);
        render_test::JpegOptions progressive;
        progressive.progressive = true;
        progressive.grey = c.components == 1;
        const std::string bytes =
            render_test::jpegBytes(kSide, kSide, detailed(kSide, kSide, c.components, 1), progressive);
        std::string failure;
        const std::vector<uint8_t> first = bandsOf(bytes, kSide, kSide, failure);
        ASSERT_FALSE(first.empty()) << failure;
        for (const unsigned int bandsBeforeDrop : {1u, kSide / 32, ~0u}) {
            SCOPED_TRACE(bandsBeforeDrop);
            const size_t heldBefore = DecodeMemory::held();
            const size_t heapBefore = heapInUse();
            {
                std::unique_ptr<PictureBands::Reader> reader =
                    PictureBands::open(PictureSource(bytes), kSide, kSide);
                ASSERT_TRUE(reader);
                unsigned int bands = 0;
                while (bands < bandsBeforeDrop && !reader->done())
                    ASSERT_EQ(reader->next(16, [&](unsigned int, unsigned int, const uint8_t*) { ++bands; }),
                              PictureBands::Result::Decoded)
                        << reader->failure();
                EXPECT_GE(bands, std::min(bandsBeforeDrop, kSide / 16));
            }
            EXPECT_EQ(DecodeMemory::held(), heldBefore);
            EXPECT_LE(heapInUse(), heapBefore + kSlack);
        }
        EXPECT_TRUE(bandsOf(bytes, kSide, kSide, failure) == first) << failure;
    }
}
