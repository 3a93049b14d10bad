/*
 * Checks the fixed table that turns OIS scan codes into editor key codes: its size, its exact
 * contents pair by pair, single lookups of listed and unlisted keys, and that a lookup of an
 * unlisted key leaves the table unchanged.
 */
#include "desktop/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>

TEST(KeyCodeTable, HoldsSeventyNineDistinctKeys)
{
    // The table is a map from scan code to editor code, so it can hold no scan code twice.
    const auto& table = KeyCodeTable::entries();
    EXPECT_EQ(table.size(), 79u);
    // 79 entries but only 77 editor codes, because 0x4A and 0x0C both give 0x2D, and 0xB5 and 0x35
    // both give 0x2F.
    std::set<int> editorCodes;
    for (const auto& [ois, editor] : table) {
        // No listed key may map to the no-key value.
        EXPECT_NE(editor, KeyCodeTable::kNoKey) << ois;
        editorCodes.insert(editor);
    }
    // Numpad slash and minus share the editor codes of the main keys.
    EXPECT_EQ(editorCodes.size(), 77u);
}

struct KeyPair {
    int ois;
    int editor;
};

// Every pair, written out: a swap inside a row must show.
const KeyPair kAllPairs[] = {
    {0x29, 0x60},
    {0x02, 0x31}, {0x03, 0x32}, {0x04, 0x33}, {0x05, 0x34}, {0x06, 0x35}, {0x07, 0x36}, {0x08, 0x37},
    {0x09, 0x38}, {0x0A, 0x39}, {0x0B, 0x30},
    {0x0C, 0x2D}, {0x0D, 0x3D},
    {0x10, 'Q'}, {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x15, 'Y'}, {0x16, 'U'}, {0x17, 'I'},
    {0x18, 'O'}, {0x19, 'P'},
    {0x1A, '['}, {0x1B, ']'}, {0x2B, '\\'},
    {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'}, {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'},
    {0x26, 'L'},
    {0x27, ';'}, {0x28, '\''},
    {0x2C, 'Z'}, {0x2D, 'X'}, {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'}, {0x32, 'M'},
    {0x33, ','}, {0x34, '.'}, {0x35, '/'},
    {0xCB, 0x01000012}, {0xD0, 0x01000015}, {0xCD, 0x01000014}, {0xC8, 0x01000013},
    {0x01, 0x01000000},
    {0x3B, 0x01000030}, {0x3C, 0x01000031}, {0x3D, 0x01000032}, {0x3E, 0x01000033}, {0x3F, 0x01000034},
    {0x40, 0x01000035}, {0x41, 0x01000036}, {0x42, 0x01000037}, {0x43, 0x01000038}, {0x44, 0x01000039},
    {0x57, 0x0100003A}, {0x58, 0x0100003B},
    {0xC7, 0x01000010}, {0xCF, 0x01000011}, {0xD2, 0x01000006}, {0xD3, 0x01000007},
    {0x0F, 0x01000001}, {0x3A, 0x01000024}, {0x2A, 0x01000020}, {0x1D, 0x01000021}, {0x38, 0x01000023},
    {0x39, 0x20},
    {0xB5, 0x2F}, {0x37, 0x2A}, {0x4A, 0x2D}, {0x4E, 0x2B}, {0x9C, 0x01000005},
};

// Compares the whole map, so a missing, extra or swapped pair fails here even when each single
// lookup is tested too.
TEST(KeyCodeTable, HoldsExactlyTheListedPairs)
{
    ASSERT_EQ(std::size(kAllPairs), 79u);
    std::map<int, int> expected;
    // emplace keeps the first pair for a scan code, so a repeated scan code would leave fewer than
    // 79 entries and trip the next check.
    for (const KeyPair& pair : kAllPairs) expected.emplace(pair.ois, pair.editor);
    ASSERT_EQ(expected.size(), 79u) << "a key is listed twice";
    EXPECT_EQ(KeyCodeTable::entries(), expected);
}

class KeyCodeTableCase : public ::testing::TestWithParam<KeyPair> {};

TEST_P(KeyCodeTableCase, TranslatesScanCodeToEditorCode)
{
    // Runs once for every listed pair and once for every key left out of the table.
    EXPECT_EQ(KeyCodeTable::editorKeyFor(GetParam().ois), GetParam().editor);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, KeyCodeTableCase, ::testing::ValuesIn(kAllPairs));

// Return, Backspace, right shift, right control, numpad 7: not in the table.
INSTANTIATE_TEST_SUITE_P(Missing, KeyCodeTableCase,
    ::testing::Values(KeyPair{0x1C, 0}, KeyPair{0x0E, 0}, KeyPair{0x36, 0}, KeyPair{0x9D, 0}, KeyPair{0x47, 0}));

// Since the Missing suite expects 0 for 0x1C and this test expects kNoKey for it, kNoKey must be
// 0.
TEST(KeyCodeTable, LookupOfAnUnknownKeyAddsNothing)
{
    const auto before = KeyCodeTable::entries().size();
    EXPECT_EQ(KeyCodeTable::editorKeyFor(0x1C), KeyCodeTable::kNoKey);
    // A negative code is not in the table either and gives the same result.
    EXPECT_EQ(KeyCodeTable::editorKeyFor(-1), KeyCodeTable::kNoKey);
    // Looking up an absent key must not add it, which would grow the table.
    EXPECT_EQ(KeyCodeTable::entries().size(), before);
}
