#pragma once

#include "engine/base/CCGeometry.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// The text of one property-list value, borrowed from a parsed file or an
// engine string, with the number conversions the project files rely on
// (CCString's conversions are these). The text is always NUL-terminated and
// valid only while what it borrows from lives. Every conversion reads the C
// locale.
class PropertyListText {
public:
    PropertyListText() = default; // the empty text
    explicit PropertyListText(const char* text) : m_text(text ? text : ""), m_length(std::strlen(m_text)) {}
    // `text[length]` must be NUL.
    PropertyListText(const char* text, size_t length) : m_text(text), m_length(length) {}
    explicit PropertyListText(const std::string& text) : m_text(text.c_str()), m_length(text.size()) {}

    const char* c_str() const { return m_text; }
    size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    std::string_view view() const { return {m_text, m_length}; }
    std::string string() const { return std::string(m_text, m_length); }
    bool operator==(std::string_view other) const { return view() == other; }
    bool operator!=(std::string_view other) const { return view() != other; }

    // Leading integer digits, 0 for empty or non-numeric text; values wrap to
    // 32 bits, so "-1" and "4294967295" read alike through either getter.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false"; true otherwise.
    bool boolValue() const;
    // "{x,y}", "{w,h}", "{{x,y},{w,h}}"; zero when the text does not parse.
    CCPoint pointValue() const;
    CCSize sizeValue() const;
    CCRect rectValue() const;

    // The value, or `fallback` when the text is empty (a key the file lacks):
    // a reader keeps its default for what is not written.
    int intOr(int fallback) const { return empty() ? fallback : intValue(); }
    float floatOr(float fallback) const { return empty() ? fallback : floatValue(); }
    bool boolOr(bool fallback) const { return empty() ? fallback : boolValue(); }
    CCPoint pointOr(const CCPoint& fallback) const { return empty() ? fallback : pointValue(); }

private:
    const char* m_text = "";
    size_t m_length = 0;
};

} // namespace engine
