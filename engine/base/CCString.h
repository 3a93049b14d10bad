#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/base/PropertyListText.h"
#include "engine/base/SmallBlockPool.h"

#include <string>

namespace engine {

// An immutable-by-convention engine string with the number conversions the
// project files rely on. Every conversion reads the C locale.
class CCString final : public CCObject {
public:
    QZ_SMALL_OBJECT_ALLOCATION

    explicit CCString(std::string text = std::string()) : m_sString(std::move(text)) {}

    static CCString* create(const std::string& text);
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return m_sString.c_str(); }
    const std::string& string() const { return m_sString; }
    size_t length() const { return m_sString.size(); }
    bool isEqual(const CCString* other) const { return other && m_sString == other->m_sString; }
    int compare(const char* text) const { return m_sString.compare(text); }

    // Leading integer digits, 0 for empty or non-numeric text; values wrap to
    // 32 bits, so "-1" and "4294967295" read alike through either getter.
    int intValue() const { return text().intValue(); }
    unsigned int uintValue() const { return text().uintValue(); }
    float floatValue() const { return text().floatValue(); }
    double doubleValue() const { return text().doubleValue(); }
    // False for "", "0" and "false"; true otherwise.
    bool boolValue() const { return text().boolValue(); }
    // "{x,y}", "{w,h}", "{{x,y},{w,h}}"; zero when the text does not parse.
    CCPoint pointValue() const { return text().pointValue(); }
    CCSize sizeValue() const { return text().sizeValue(); }
    CCRect rectValue() const { return text().rectValue(); }
    // The text borrowed, valid while this string lives unchanged.
    PropertyListText text() const { return PropertyListText(m_sString); }

    std::string m_sString;
};

CCPoint CCPointFromString(const std::string& text);
CCSize CCSizeFromString(const std::string& text);
CCRect CCRectFromString(const std::string& text);

} // namespace engine
