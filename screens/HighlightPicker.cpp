/*
 * Works out focus moves over a flat list of button positions and returns the select and unselect
 * steps to apply, leaving the items unchanged.
 */
#include "screens/HighlightPicker.h"

#include <cmath>

namespace HighlightPicker {

std::vector<Change> move(const std::vector<Item>& items, int direction)
{
    std::vector<Change> changes;
    std::vector<bool> selected;
    // A working copy of the flags, so an item marked selected below is skipped as a candidate.
    for (const Item& item : items) selected.push_back(item.selected);

    // Only the first selected item is the reference; any other selected items stay selected and
    // are never candidates.
    int current = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (selected[i]) {
            current = static_cast<int>(i);
            break;
        }
    }
    const bool hadCurrent = current >= 0;
    // With nothing selected, item 0 is selected and used as the reference, then unselected at the
    // end. The result is select 0, unselect 0, then the winner if there is one.
    if (!hadCurrent) {
        if (items.empty()) return changes;
        current = 0;
        selected[0] = true;
        changes.push_back({0, true});
    }
    const Item& ref = items[static_cast<std::size_t>(current)];

    int winner = -1;
    float best = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (selected[i]) continue;
        const float dx = items[i].x - ref.x;
        const float dy = items[i].y - ref.y;
        // Example, direction 12: an item at dx 30, dy 50 from the reference has across 30 and
        // distance 50, so it is ahead and counts; at dx 120 it is skipped.
        const bool vertical = direction == 12 || direction == 13;
        const float across = vertical ? dx : dy;
        const float distance = vertical ? dy : dx;
        if (std::fabs(across) > 100) continue;
        bool ahead = false;
        switch (direction) {
        case 12: ahead = distance > 0; break; // up
        case 15: ahead = distance > 0; break; // right
        case 13: ahead = distance < 0; break; // down
        case 14: ahead = distance < 0; break; // left
        default: break;
        }
        if (!ahead) continue;
        // Strict less-than keeps the earliest item when distances are equal.
        if (winner < 0 || std::fabs(distance) < best) {
            winner = static_cast<int>(i);
            best = std::fabs(distance);
        }
    }

    if (hadCurrent && winner < 0) return changes;
    changes.push_back({current, false});
    selected[static_cast<std::size_t>(current)] = false;
    if (winner >= 0 && !selected[static_cast<std::size_t>(winner)]) changes.push_back({winner, true});
    return changes;
}

int defaultItem(const std::vector<float>& depths)
{
    int found = -1;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        if (depths[i] < 0) continue;
        // With >=, a later equal depth replaces the earlier one. Negative depths are never picked,
        // so empty or all-negative input gives -1.
        if (found < 0 || depths[i] >= depths[static_cast<std::size_t>(found)]) found = static_cast<int>(i);
    }
    return found;
}

} // namespace HighlightPicker
