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

        std::vector<uint8_t> bands;
        size_t heldAtFirstBand = 0;
        const size_t before = DecodeMemory::held();
        std::string failure;
        ASSERT_EQ(PictureBands::decode(PictureSource(bytes), kWidth, kHeight, 16,
                                       [&](unsigned int, unsigned int count, const uint8_t* rgba) {
                                           if (bands.empty()) heldAtFirstBand = DecodeMemory::held() - before;
                                           bands.insert(bands.end(), rgba, rgba + size_t(kWidth) * 4 * count);
                                       },
                                       &failure),
                  PictureBands::Result::Decoded)
            << failure;
        EXPECT_TRUE(bands == whole) << "the rows libjpeg gives decoding it whole";
        if (c.rewritten) {
            EXPECT_LT(heldAtFirstBand, coefficients) << "its coefficients gone";
        } else {
            EXPECT_GT(heldAtFirstBand, coefficients) << "its coefficients kept";
        }
    }
}
