/*
 * Checks the image WindowIcon::pixels builds: kSize by kSize RGBA pixels, four bytes each, stored
 * row by row. The tests sample it through pixelAt to require transparent corners, an opaque
 * non-white background at the edge midpoints, a white triangle pointing right, and an image that
 * equals its own top-to-bottom mirror.
 */
#include "desktop/WindowIcon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The byte offset is (row * kSize + column) * 4, so pixel (16, 16) starts at byte (16 * 32 + 16) *
// 4 = 2112; there is no bounds check, so callers keep both coordinates below kSize.
std::array<std::uint8_t, 4> pixelAt(const std::vector<std::uint8_t>& image, int column, int row)
{
    const std::size_t at = (static_cast<std::size_t>(row) * WindowIcon::kSize + column) * 4;
    return {image[at], image[at + 1], image[at + 2], image[at + 3]};
}

const std::array<std::uint8_t, 4> kTransparent = {0, 0, 0, 0};
const std::array<std::uint8_t, 4> kWhite = {255, 255, 255, 255};

} // namespace

TEST(WindowIcon, IsThirtyTwoSquareRgba)
{
    EXPECT_EQ(WindowIcon::kSize, 32);
    EXPECT_EQ(WindowIcon::pixels().size(), 32u * 32u * 4u);
}

TEST(WindowIcon, CornersAreTransparentAndEdgeMiddlesOpaque)
{
    const std::vector<std::uint8_t> image = WindowIcon::pixels();
    // The outer corners and the pixels one step inward on the diagonal must all be fully
    // transparent, so the transparent region at a corner is wider than one pixel.
    for (const auto& corner : {std::array<int, 2>{0, 0}, {31, 0}, {0, 31}, {31, 31}, {1, 1}, {30, 30}})
        EXPECT_EQ(pixelAt(image, corner[0], corner[1]), kTransparent) << corner[0] << "," << corner[1];
    for (const auto& edge : {std::array<int, 2>{16, 0}, {0, 16}, {31, 16}, {16, 31}}) {
        const auto pixel = pixelAt(image, edge[0], edge[1]);
        EXPECT_EQ(pixel[3], 255) << edge[0] << "," << edge[1];
        // The edge midpoints must be fully opaque yet not white, which tells the background apart
        // from the triangle.
        EXPECT_NE(pixel, kWhite) << "the background, not the triangle";
    }
}

TEST(WindowIcon, PlayTriangleIsWhiteAndPointsRight)
{
    const std::vector<std::uint8_t> image = WindowIcon::pixels();
    // The centre of the icon lies inside the triangle.
    EXPECT_EQ(pixelAt(image, 16, 16), kWhite);
    EXPECT_EQ(pixelAt(image, 12, 9), kWhite);   // near the top of the left edge
    EXPECT_NE(pixelAt(image, 22, 9), kWhite);   // the slanted side cuts this off
    EXPECT_NE(pixelAt(image, 8, 16), kWhite);   // left of the triangle
    EXPECT_NE(pixelAt(image, 26, 16), kWhite);  // beyond the tip
}

TEST(WindowIcon, IsMirroredTopToBottom)
{
    const std::vector<std::uint8_t> image = WindowIcon::pixels();
    // Every pixel must match the one in row kSize - 1 - row; ASSERT_EQ stops at the first mismatch
    // instead of reporting up to 1024 failures.
    for (int row = 0; row < WindowIcon::kSize; ++row)
        for (int column = 0; column < WindowIcon::kSize; ++column)
            ASSERT_EQ(pixelAt(image, column, row), pixelAt(image, column, WindowIcon::kSize - 1 - row))
                << column << "," << row;
}
