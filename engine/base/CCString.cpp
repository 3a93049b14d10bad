#include "engine/base/CCString.h"

#include "engine/base/CLocale.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// strtoll saturates at 64 bits; the low 32 bits are the engine's integer.
uint32_t wrappedInteger(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<uint32_t>(static_cast<unsigned long long>(value));
}

// Up to kMaxNumbers numbers between braces and commas: "{{1,2},{3,4}}" -> 1 2 3 4.
struct BracedNumbers {
    static constexpr size_t kMaxNumbers = 4;
    float values[kMaxNumbers] = {};
    size_t count = 0; // kMaxNumbers + 1 when there were more
};

// Reads every number between braces and commas; a text that is not all
// numbers reads as none.
BracedNumbers bracedNumbers(const std::string& text)
{
    BracedNumbers numbers;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* next = nullptr;
        const double value = strtodC(p, &next);
        if (next == p) return {};
        if (numbers.count < BracedNumbers::kMaxNumbers) numbers.values[numbers.count] = static_cast<float>(value);
        if (numbers.count <= BracedNumbers::kMaxNumbers) ++numbers.count;
        p = next;
    }
    return numbers;
}

bool startsWithBrace(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first != std::string::npos && text[first] == '{';
}

} // namespace

CCString* CCString::create(const std::string& text)
{
    auto* string = new CCString(text);
    string->autorelease();
    return string;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CCString* string = create(vformatC(format, args));
    va_end(args);
    return string;
}

int CCString::intValue() const { return static_cast<int32_t>(wrappedInteger(m_sString)); }

unsigned int CCString::uintValue() const { return wrappedInteger(m_sString); }

float CCString::floatValue() const { return static_cast<float>(doubleValue()); }

double CCString::doubleValue() const { return m_sString.empty() ? 0.0 : strtodC(m_sString.c_str()); }

bool CCString::boolValue() const { return !(m_sString.empty() || m_sString == "0" || m_sString == "false"); }

CCPoint CCString::pointValue() const { return CCPointFromString(m_sString); }
CCSize CCString::sizeValue() const { return CCSizeFromString(m_sString); }
CCRect CCString::rectValue() const { return CCRectFromString(m_sString); }

CCPoint CCPointFromString(const std::string& text)
{
    if (!startsWithBrace(text)) return CCPoint();
    const BracedNumbers n = bracedNumbers(text);
    return n.count == 2 ? CCPoint(n.values[0], n.values[1]) : CCPoint();
}

CCSize CCSizeFromString(const std::string& text)
{
    const CCPoint p = CCPointFromString(text);
    return CCSize(p.x, p.y);
}

CCRect CCRectFromString(const std::string& text)
{
    if (!startsWithBrace(text)) return CCRect();
    const BracedNumbers n = bracedNumbers(text);
    return n.count == 4 ? CCRect(n.values[0], n.values[1], n.values[2], n.values[3]) : CCRect();
}

} // namespace engine
