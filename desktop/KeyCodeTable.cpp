#include "desktop/KeyCodeTable.h"

namespace KeyCodeTable {

namespace {

std::map<int, int> buildTable()
{
    std::map<int, int> table;
    auto add = [&table](int ois, int editor) { table.emplace(ois, editor); };

    add(0x29, 0x60); // grave
    for (int i = 0; i < 9; ++i) add(0x02 + i, 0x31 + i); // digits 1..9
    add(0x0B, 0x30); // digit 0
    add(0x0C, 0x2D); // minus
    add(0x0D, 0x3D); // equals

    const int topRow[] = {0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50}; // Q..P
    for (int i = 0; i < 10; ++i) add(0x10 + i, topRow[i]);
    add(0x1A, 0x5B); // [
    add(0x1B, 0x5D); // ]
    add(0x2B, 0x5C); // backslash

    const int homeRow[] = {0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C}; // A..L
    for (int i = 0; i < 9; ++i) add(0x1E + i, homeRow[i]);
    add(0x27, 0x3B); // ;
    add(0x28, 0x27); // '

    const int bottomRow[] = {0x5A, 0x58, 0x43, 0x56, 0x42, 0x4E, 0x4D}; // Z..M
    for (int i = 0; i < 7; ++i) add(0x2C + i, bottomRow[i]);
    add(0x33, 0x2C); // ,
    add(0x34, 0x2E); // .
    add(0x35, 0x2F); // /

    add(0xCB, 0x01000012); // left
    add(0xD0, 0x01000015); // down
    add(0xCD, 0x01000014); // right
    add(0xC8, 0x01000013); // up
    add(0x01, 0x01000000); // escape

    for (int i = 0; i < 10; ++i) add(0x3B + i, 0x01000030 + i); // F1..F10
    add(0x57, 0x0100003A); // F11
    add(0x58, 0x0100003B); // F12

    add(0xC7, 0x01000010); // home
    add(0xCF, 0x01000011); // end
    add(0xD2, 0x01000006); // insert
    add(0xD3, 0x01000007); // delete

    add(0x0F, 0x01000001); // tab
    add(0x3A, 0x01000024); // caps lock
    add(0x2A, 0x01000020); // left shift
    add(0x1D, 0x01000021); // left control
    add(0x38, 0x01000023); // left alt
    add(0x39, 0x20);       // space

    add(0xB5, 0x2F);       // numpad slash
    add(0x37, 0x2A);       // numpad star
    add(0x4A, 0x2D);       // numpad minus
    add(0x4E, 0x2B);       // numpad plus
    add(0x9C, 0x01000005); // numpad enter
    return table;
}

} // namespace

const std::map<int, int>& entries()
{
    static const std::map<int, int> table = buildTable();
    return table;
}

int editorKeyFor(int oisKey)
{
    const auto& table = entries();
    const auto it = table.find(oisKey);
    return it == table.end() ? kNoKey : it->second;
}

} // namespace KeyCodeTable
