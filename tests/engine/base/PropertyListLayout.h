#pragma once

// Compares two flat layouts of a property list field by field (the tests and
// the fuzz target hold the direct reader to the pugixml path with it).
#include "engine/base/PropertyListView.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The first difference between two layouts, said in words; empty when they
// are the same: kinds, keys, texts and their lengths, links, key masks.
inline std::string layoutDifference(const std::vector<engine::PropertyListNode>& a,
                                    const std::vector<engine::PropertyListNode>& b)
{
    using Node = engine::PropertyListNode;
    if (a.size() != b.size())
        return "value count " + std::to_string(a.size()) + " against " + std::to_string(b.size());
    const auto key = [](const Node& node) {
        return node.key ? "'" + std::string(node.key, node.keyLength) + "'" : std::string("none");
    };
    for (size_t i = 0; i < a.size(); ++i) {
        const Node& x = a[i];
        const Node& y = b[i];
        const std::string where = "value " + std::to_string(i) + ": ";
        if (x.kind != y.kind) return where + "kind";
        if (key(x) != key(y)) return where + "key " + key(x) + " against " + key(y);
        if (x.key && std::string_view(x.key).size() != x.keyLength) return where + "key not terminated";
        if (x.next != y.next) return where + "next";
        if (x.kind == Node::Kind::Text) {
            const std::string_view first(x.text, x.textLength);
            const std::string_view second(y.text, y.textLength);
            if (first != second) return where + "text '" + std::string(first) + "' against '" + std::string(second) + "'";
            if (std::string_view(x.text).size() != x.textLength) return where + "text not terminated";
        } else {
            if (x.firstChild != y.firstChild) return where + "first child";
            if (x.kind == Node::Kind::Dictionary && x.keyMask != y.keyMask) return where + "key mask";
        }
        if (x.keysMayRepeat != y.keysMayRepeat) return where + "keys may repeat";
    }
    return {};
}

} // namespace testing_support
