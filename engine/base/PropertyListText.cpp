#include "engine/base/PropertyListText.h"

#include "engine/base/CLocale.h"

#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// A plain decimal ("-12", "64.000", ".5") of at most 15 digits is an exact
// integer over an exact power of ten, and one division rounds it correctly:
// the very double strtod gives, without its general machinery (project files
// hold such numbers by the hundred thousand). Anything else goes to strtod.
double readDouble(const char* text, char** end)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    unsigned long long digits = 0;
    int count = 0;
    int fraction = 0;
    bool point = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15) return strtodC(text, end);
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            if (point) ++fraction;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // No digit, an exponent or a hexadecimal number: strtod's to read.
    if (count == 0 || *p == 'e' || *p == 'E' || *p == 'x' || *p == 'X' || *p == 'p' || *p == 'P')
        return strtodC(text, end);
    if (end) *end = const_cast<char*>(p);
    const double value = static_cast<double>(digits) / kPowers[fraction];
    return negative ? -value : value;
}

// strtoll saturates at 64 bits; the low 32 bits are the engine's integer.
uint32_t wrappedInteger(const char* text)
{
    // Ids and counts are plain digits: read at once. Up to 18 digits cannot
    // reach strtoll's saturation; anything else is strtoll's to read.
    const char* p = text + (*text == '-' ? 1 : 0);
    unsigned long long digits = 0;
    int count = 0;
    for (; *p >= '0' && *p <= '9' && count < 19; ++p, ++count) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (count > 0 && count <= 18 && !(*p >= '0' && *p <= '9')) {
        const unsigned long long magnitude = digits;
        return static_cast<uint32_t>(*text == '-' ? 0ull - magnitude : magnitude);
    }
    const long long value = std::strtoll(text, nullptr, 10);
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
BracedNumbers bracedNumbers(const char* p, const char* end)
{
    BracedNumbers numbers;
    while (p < end) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* next = nullptr;
        const double value = readDouble(p, &next);
        if (next == p) return {};
        if (numbers.count < BracedNumbers::kMaxNumbers) numbers.values[numbers.count] = static_cast<float>(value);
        if (numbers.count <= BracedNumbers::kMaxNumbers) ++numbers.count;
        p = next;
    }
    return numbers;
}

bool startsWithBrace(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '{';
}

} // namespace

int PropertyListText::intValue() const { return static_cast<int32_t>(wrappedInteger(m_text)); }

unsigned int PropertyListText::uintValue() const { return wrappedInteger(m_text); }

float PropertyListText::floatValue() const { return static_cast<float>(doubleValue()); }

double PropertyListText::doubleValue() const { return m_length == 0 ? 0.0 : readDouble(m_text, nullptr); }

bool PropertyListText::boolValue() const { return !(m_length == 0 || view() == "0" || view() == "false"); }

CCPoint PropertyListText::pointValue() const
{
    if (!startsWithBrace(view())) return CCPoint();
    const BracedNumbers n = bracedNumbers(m_text, m_text + m_length);
    return n.count == 2 ? CCPoint(n.values[0], n.values[1]) : CCPoint();
}

CCSize PropertyListText::sizeValue() const
{
    const CCPoint p = pointValue();
    return CCSize(p.x, p.y);
}

CCRect PropertyListText::rectValue() const
{
    if (!startsWithBrace(view())) return CCRect();
    const BracedNumbers n = bracedNumbers(m_text, m_text + m_length);
    return n.count == 4 ? CCRect(n.values[0], n.values[1], n.values[2], n.values[3]) : CCRect();
}

} // namespace engine
