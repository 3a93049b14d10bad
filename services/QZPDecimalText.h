#pragma once

#include <charconv>
#include <string>

// Reads the whole text as one decimal integer: false (and `out` untouched)
// when the text is empty, holds anything else, or is out of T's range.
// Stored entries and choice keys are validated this strictly; the lenient
// reading of project values is CCString's.
template <class T> bool readWholeDecimal(const std::string& text, T& out)
{
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, out);
    return result.ec == std::errc() && result.ptr == last;
}
