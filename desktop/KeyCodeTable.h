#pragma once

#include <cstddef>
#include <map>

// The keyboard's scan codes (OIS key codes) to the editor's key numbering
// (Qt::Key: printable keys as their upper-case ASCII code, special keys from
// 0x01000000). Keys outside the table have no editor code.
namespace KeyCodeTable {

// The editor code that means "no key": never bound, never matched.
constexpr int kNoKey = 0;

// The editor code for an OIS key code, or kNoKey. Never adds an entry.
int editorKeyFor(int oisKey);

// The whole table, in OIS key order.
const std::map<int, int>& entries();

} // namespace KeyCodeTable
