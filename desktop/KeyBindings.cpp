#include "desktop/KeyBindings.h"

#include "desktop/KeyCodeTable.h"

const std::array<KeyBindings::Slot, KeyBindings::kSlotCount>& KeyBindings::slots()
{
    // Matching runs in this array order, not by action number: if one key is set in both Move Up
    // and Jump, actionFor gives 1, the earlier slot.
    static const std::array<Slot, kSlotCount> order = {{
        {"Move Up Key", 1},
        {"Move Down Key", 2},
        {"Move Left Key", 4},
        {"Move Right Key", 3},
        {"Motor CW Key", 9},
        {"Motor CCW Key", 10},
        {"Rotate Left Key", 6},
        {"Rotate Right Key", 7},
        {"Shoot Key", 8},
        {"Jump Key", 5},
    }};
    return order;
}

KeyBindings KeyBindings::fromLookup(const std::function<int(const char* attribute)>& codeOf)
{
    KeyBindings bindings;
    // Each slot's code comes from its attribute name; setCode's bounds check always holds since i
    // stays below kSlotCount.
    for (std::size_t i = 0; i < kSlotCount; ++i) bindings.setCode(i, codeOf(slots()[i].attribute));
    return bindings;
}

int KeyBindings::actionFor(int editorKey) const
{
    // kNoKey is 0, the same as a slot left unset by the constructor, so without this check an
    // unmapped key would match the first unset slot.
    if (editorKey == KeyCodeTable::kNoKey) return 0;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (m_codes[i] == editorKey) return slots()[i].action;
    }
    return 0;
}
