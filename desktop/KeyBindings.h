#pragma once

#include <array>
#include <functional>

// The ten keys of the general settings, in the order in which a key is
// matched against them: the first match decides the input action.
class KeyBindings {
public:
    struct Slot {
        const char* attribute; // the general settings' attribute name
        int action;            // the input action it raises
    };
    static constexpr std::size_t kSlotCount = 10;
    static const std::array<Slot, kSlotCount>& slots();

    // Reads each slot's key code through `codeOf` (attribute name -> code).
    static KeyBindings fromLookup(const std::function<int(const char* attribute)>& codeOf);

    KeyBindings() { m_codes.fill(0); }
    void setCode(std::size_t slot, int code) { m_codes.at(slot) = code; }
    int code(std::size_t slot) const { return m_codes.at(slot); }

    // The action of the first slot holding `editorKey`; 0 when none does.
    // Code 0 is "no key" and never matches, so an unset slot stays unbound.
    int actionFor(int editorKey) const;

private:
    std::array<int, kSlotCount> m_codes;
};
