#pragma once

#include <vector>

// Keyboard and gamepad focus among a screen's buttons: which button a
// direction (12 up, 13 down, 14 left, 15 right) moves the highlight to.
namespace HighlightPicker {

struct Item {
    float x = 0;
    float y = 0;
    bool selected = false;
};

struct Change {
    int index;
    bool select; // false: unselect
};

// The selection changes, in order, for a move in `direction` over `items`
// (in the screen's object order). Items more than 100 across the move's
// axis are never chosen; the nearest one in the direction wins, the first
// on ties. With a selected item and nothing found, nothing changes.
std::vector<Change> move(const std::vector<Item>& items, int direction);

// The item with the largest depth that is at least 0 (the later on ties), or -1.
int defaultItem(const std::vector<float>& depths);

} // namespace HighlightPicker
