#include "desktop/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyCodeTable, HoldsSeventyNineDistinctKeys)
{
    const auto& table = KeyCodeTable::entries();
    EXPECT_EQ(table.size(), 79u);
    std::set<int> editorCodes;
    for (const auto& [ois, editor] : table) {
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

class KeyCodeTableCase : public ::testing::TestWithParam<KeyPair> {};

TEST_P(KeyCodeTableCase, TranslatesScanCodeToEditorCode)
{
    EXPECT_EQ(KeyCodeTable::editorKeyFor(GetParam().ois), GetParam().editor);
}

INSTANTIATE_TEST_SUITE_P(Samples, KeyCodeTableCase,
    ::testing::Values(KeyPair{0x29, 0x60}, KeyPair{0x02, 0x31}, KeyPair{0x0A, 0x39}, KeyPair{0x0B, 0x30},
        KeyPair{0x10, 'Q'}, KeyPair{0x19, 'P'}, KeyPair{0x1E, 'A'}, KeyPair{0x26, 'L'}, KeyPair{0x2C, 'Z'},
        KeyPair{0x32, 'M'}, KeyPair{0x2B, '\\'}, KeyPair{0x28, '\''}, KeyPair{0x35, '/'},
        KeyPair{0xCB, 0x01000012}, KeyPair{0xD0, 0x01000015}, KeyPair{0xCD, 0x01000014},
        KeyPair{0xC8, 0x01000013}, KeyPair{0x01, 0x01000000}, KeyPair{0x3B, 0x01000030},
        KeyPair{0x44, 0x01000039}, KeyPair{0x57, 0x0100003A}, KeyPair{0x58, 0x0100003B},
        KeyPair{0xD3, 0x01000007}, KeyPair{0x38, 0x01000023}, KeyPair{0x39, 0x20}, KeyPair{0xB5, 0x2F},
        KeyPair{0x9C, 0x01000005},
        // Return, Backspace, right shift, right control, numpad 7: not in the table.
        KeyPair{0x1C, 0}, KeyPair{0x0E, 0}, KeyPair{0x36, 0}, KeyPair{0x9D, 0}, KeyPair{0x47, 0}));

TEST(KeyCodeTable, LookupOfAnUnknownKeyAddsNothing)
{
    const auto before = KeyCodeTable::entries().size();
    EXPECT_EQ(KeyCodeTable::editorKeyFor(0x1C), KeyCodeTable::kNoKey);
    EXPECT_EQ(KeyCodeTable::editorKeyFor(-1), KeyCodeTable::kNoKey);
    EXPECT_EQ(KeyCodeTable::entries().size(), before);
}
