#pragma once

#include "engine/base/PropertyListView.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace engine {
namespace PropertyList {

// What the elements of a property list stand for and how their values join
// the flat layout: one piece for both readers of the text (the direct one
// and the pugixml path), so that both lay a file out alike.

enum class Element : unsigned char { Dict, Array, Text, True, False, Key, Other };

// The element named by `length` bytes at `name` (no NUL needed); names are
// told apart by their first letter, then compared once.
inline Element elementOf(const char* name, size_t length)
{
    const auto is = [name, length](const char* expected, size_t expectedLength, Element element) {
        return length == expectedLength && std::memcmp(name, expected, length) == 0 ? element : Element::Other;
    };
    if (length == 0) return Element::Other;
    switch (name[0]) {
    case 'd': return is("dict", 4, Element::Dict);
    case 'a': return is("array", 5, Element::Array);
    case 's': return is("string", 6, Element::Text);
    case 'i': return is("integer", 7, Element::Text);
    case 'r': return is("real", 4, Element::Text);
    case 't': return is("true", 4, Element::True);
    case 'f': return is("false", 5, Element::False);
    case 'k': return is("key", 3, Element::Key);
    default: return Element::Other; // date, data and anything unknown
    }
}

inline bool isContainer(Element element) { return element == Element::Dict || element == Element::Array; }

// Starts the value an element stands for: an empty container, or "1" and
// "0" for true and false; a text element's characters are the caller's to
// set. False for an element that is no value (a key, anything unknown).
inline bool startValue(Element element, PropertyListNode& node)
{
    switch (element) {
    case Element::Dict:
        node.kind = PropertyListNode::Kind::Dictionary;
        node.keyMask = 0;
        node.firstChild = 0;
        return true;
    case Element::Array:
        node.kind = PropertyListNode::Kind::Array;
        node.firstChild = 0;
        return true;
    case Element::Text: return true;
    case Element::True:
    case Element::False:
        node.text = element == Element::True ? "1" : "0";
        node.textLength = 1;
        return true;
    default: return false;
    }
}

// Links value `child` of `container` (indexes into `nodes`) after `last`, the
// container's last value so far (-1 for none), which it then becomes.
// `keyBit` is the child's key-mask bit in a dict, 0 in an array.
inline void linkValue(std::vector<PropertyListNode>& nodes, int container, int& last, int child,
                      unsigned long long keyBit)
{
    PropertyListNode& parent = nodes[static_cast<size_t>(container)];
    if (last < 0) {
        parent.firstChild = child - container;
    } else {
        nodes[static_cast<size_t>(last)].next = child - last;
    }
    if (keyBit) {
        if (parent.keyMask & keyBit) parent.keysMayRepeat = true;
        parent.keyMask |= keyBit;
    }
    last = child;
}

} // namespace PropertyList
} // namespace engine
