#pragma once

#include "engine/base/PropertyListView.h"

#include <cstddef>
#include <vector>

namespace engine {
namespace PropertyList {

// Reads a property list's text straight into the flat layout (the values in
// reading order, each container's values after it), in one pass over its
// bytes, without building an XML tree first. It accepts only the common,
// well-formed form of these files, which it reads exactly as the pugixml
// path does: an optional UTF-8 byte-order mark, an optional <?xml ...?>
// declaration (UTF-8 or no encoding), an optional simple <!DOCTYPE ...>,
// <plist> around a root <dict>, the elements of a list, any other element
// skipped whole, and the five standard entities. On anything else (comments,
// CDATA, instructions, other entities, '\r' in a text, NUL bytes, mismatched
// tags, nesting past kMaxNesting, a root that is no dict, ...) it declines,
// and the caller parses the text with pugixml, which also words the error.
// Non-recursive: open elements live on a bounded stack.
//
// `text` holds `size` bytes followed by a NUL (as std::string keeps them).
// On success the texts and keys of `nodes` point into `text`, decoded and
// NUL-terminated in place, and the answer is true. On refusal `text` is
// untouched, `nodes` is empty and the answer is false.
bool readFlat(char* text, size_t size, std::vector<PropertyListNode>& nodes);

} // namespace PropertyList
} // namespace engine
