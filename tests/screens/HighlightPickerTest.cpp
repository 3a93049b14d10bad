/*
 * Tests the highlight picker's two functions: move, which takes items as x, y and a selected flag
 * plus a direction code and returns the selection changes, and defaultItem, which picks an index
 * from a list of values. Codes 12 to 15 move up, down, left and right, as the cross case shows,
 * and 11 moves nowhere.
 */
#include "screens/HighlightPicker.h"

#include <gtest/gtest.h>

using HighlightPicker::Change;
using HighlightPicker::Item;

namespace {
// Reduces each change to its index and select flag so whole change lists compare in one EXPECT_EQ.
std::vector<std::pair<int, bool>> flat(const std::vector<Change>& changes)
{
    std::vector<std::pair<int, bool>> out;
    for (const Change& c : changes) out.emplace_back(c.index, c.select);
    return out;
}
using Flat = std::vector<std::pair<int, bool>>;
} // namespace

TEST(HighlightPicker, UpTakesTheNearestItemWithinReach)
{
    // Upward from the origin, item 1 at y 50 beats item 2 at y 120, and item 3 at (150, 60) lies
    // too far to the side.
    const std::vector<Item> items = {{0, 0, true}, {0, 50, false}, {0, 120, false}, {150, 60, false}};
    EXPECT_EQ(flat(HighlightPicker::move(items, 12)), (Flat{{0, false}, {1, true}}));
}

TEST(HighlightPicker, ItemsFarAcrossAreNeverChosenAndTheSelectionStays)
{
    const std::vector<Item> items = {{0, 0, true}, {150, 60, false}, {0, -40, false}};
    // Upward only the far item lies above, so nothing changes; downward item 2 at y -40 is taken.
    EXPECT_TRUE(HighlightPicker::move(items, 12).empty());
    EXPECT_EQ(flat(HighlightPicker::move(items, 13)), (Flat{{0, false}, {2, true}}));
}

struct DirectionCase {
    int direction;
    int expected;
};

class HighlightDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(HighlightDirection, PicksTheNeighbourInThatDirection)
{
    // Cross: centre selected, neighbours up, down, left, right.
    const std::vector<Item> items = {{0, 0, true}, {0, 80, false}, {0, -80, false}, {-80, 0, false}, {80, 0, false}};
    const auto changes = HighlightPicker::move(items, GetParam().direction);
    // A negative expectation means that code moves nothing.
    if (GetParam().expected < 0) {
        EXPECT_TRUE(changes.empty());
        return;
    }
    EXPECT_EQ(flat(changes), (Flat{{0, false}, {GetParam().expected, true}}));
}

INSTANTIATE_TEST_SUITE_P(Codes, HighlightDirection,
    ::testing::Values(DirectionCase{12, 1}, DirectionCase{13, 2}, DirectionCase{14, 3}, DirectionCase{15, 4},
        DirectionCase{11, -1}));

TEST(HighlightPicker, TiesGoToTheFirstItem)
{
    const std::vector<Item> items = {{0, 0, true}, {-10, 50, false}, {10, 50, false}};
    EXPECT_EQ(flat(HighlightPicker::move(items, 12)), (Flat{{0, false}, {1, true}}));
}

TEST(HighlightPicker, WithoutSelectionTheFirstItemIsTheReference)
{
    const std::vector<Item> items = {{0, 0, false}, {0, 50, false}};
    // With nothing selected, item 0 is selected first and then handed over, giving three changes;
    // an empty list gives none.
    EXPECT_EQ(flat(HighlightPicker::move(items, 12)), (Flat{{0, true}, {0, false}, {1, true}}));
    EXPECT_TRUE(HighlightPicker::move({}, 12).empty());
}

TEST(HighlightPicker, DefaultIsTheDeepestNonNegativeLaterOnTies)
{
    // The largest value wins, with the later index on ties: {1, 5, 5, 2} gives 2; all negative
    // gives -1; {-1, 0} gives 1 because zero counts.
    EXPECT_EQ(HighlightPicker::defaultItem({1, 5, 5, 2}), 2);
    EXPECT_EQ(HighlightPicker::defaultItem({-1, -3}), -1);
    EXPECT_EQ(HighlightPicker::defaultItem({-1, 0}), 1);
    EXPECT_EQ(HighlightPicker::defaultItem({}), -1);
}
