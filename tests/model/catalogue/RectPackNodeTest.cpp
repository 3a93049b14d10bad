/*
 * Checks where the rectangle packer places items on a fixed sheet: left to right along a row, then
 * a new row below once the rest of the row is too narrow. It also checks that an item bigger than
 * the free space is refused.
 */
#include "model/catalogue/RectPackNode.h"

#include <gtest/gtest.h>

namespace {

TEST(RectPackNode, FillsRowsFromTheTopLeft)
{
    RectPackNode sheet(100, 100);
    auto a = sheet.insert(40, 30);
    auto b = sheet.insert(40, 20);
    auto c = sheet.insert(40, 30);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->x1, 0);
    EXPECT_EQ(a->y1, 0);
    EXPECT_EQ(b->x1, 40); // rest of the first row
    EXPECT_EQ(b->y1, 0);
    // After a and b, only 20 of the 100 columns remain, so the 40-wide c opens a row at y 30, the
    // height of a.
    EXPECT_EQ(c->x1, 0); // no room left in the row: below it
    EXPECT_EQ(c->y1, 30);
    EXPECT_EQ(c->x2, 40);
    EXPECT_EQ(c->y2, 60);
}

TEST(RectPackNode, NothingFitsTooLargeItems)
{
    RectPackNode sheet(64, 64);
    EXPECT_FALSE(sheet.insert(65, 10));
    EXPECT_FALSE(sheet.insert(10, 65));
    EXPECT_TRUE(sheet.insert(64, 64));
    // The 64 by 64 item filled the sheet, so not even 1 by 1 fits now.
    EXPECT_FALSE(sheet.insert(1, 1));
}

} // namespace
