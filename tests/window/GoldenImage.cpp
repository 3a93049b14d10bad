/*
 * Compares a drawn RGBA frame with a stored PNG under QZ_GOLDEN_DIR, or rewrites that PNG when
 * QZ_UPDATE_GOLDEN is 1. A pixel counts as an outlier when any of red, green or blue differs by
 * more than the channel tolerance, with alpha ignored. The test fails when the share of outliers
 * exceeds the allowed share. When it fails because the golden image is absent, the sizes differ or
 * there are too many outliers, the actual frame is written under the temporary folder for
 * inspection.
 */
#include "tests/window/GoldenImage.h"

#include "tests/engine/render/RenderTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace golden_image {

namespace {

bool updating()
{
    const char* update = std::getenv("QZ_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// "engine/scene" -> <tmp>/engine-scene.actual.png
std::string actualPath(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '-');
    return (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
}

} // namespace

double outlierShare(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, int channel)
{
    // Unequal or empty buffers count as wholly different. Example: four pixels with one red value
    // off by 5 under a tolerance of 2 give 1 / 4 = 0.25.
    if (expected.size() != actual.size() || expected.empty()) return 1;
    size_t outliers = 0;
    for (size_t i = 0; i + 3 < expected.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(expected[i + c]) - int(actual[i + c])) > channel) {
                ++outliers;
                break;
            }
    }
    return double(outliers) / double(expected.size() / 4);
}

void expectMatchesGolden(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba,
                         const Tolerance& tolerance)
{
    const std::string path = std::string(QZ_GOLDEN_DIR) + "/" + name + ".png";
    ASSERT_EQ(rgba.size(), size_t(width) * size_t(height) * 4) << name;
    if (updating()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(render_test::writePng(path, width, height, rgba)) << path;
        return;
    }
    const std::string actual = actualPath(name);
    int w = 0, h = 0;
    std::vector<uint8_t> expected;
    if (!render_test::readPng(path, w, h, expected)) {
        render_test::writePng(actual, width, height, rgba);
        FAIL() << "no golden image " << path << " (actual image written to " << actual
               << "; run with QZ_UPDATE_GOLDEN=1 to create it)";
    }
    if (w != width || h != height) render_test::writePng(actual, width, height, rgba);
    ASSERT_EQ(w, width) << name << "; actual image in " << actual;
    ASSERT_EQ(h, height) << name << "; actual image in " << actual;
    // The worst difference only feeds the message; the verdict comes from the share.
    int worst = 0;
    for (size_t i = 0; i < expected.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(expected[i + c]) - int(rgba[i + c])));
    const double share = outlierShare(expected, rgba, tolerance.channel);
    if (share > tolerance.outlierShare) render_test::writePng(actual, width, height, rgba);
    EXPECT_LE(share, tolerance.outlierShare)
        << name << ": " << share * 100 << " % of the pixels differ (worst channel " << worst << "); actual image in "
        << actual;
}

} // namespace golden_image
