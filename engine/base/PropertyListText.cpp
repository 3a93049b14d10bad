#include "engine/base/PropertyListText.h"

#include "engine/base/CLocale.h"

#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// strtoll saturates at 64 bits; the low 32 bits are the engine's integer.
uint32_t wrappedInteger(const char* text)
{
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
        const double value = strtodC(p, &next);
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

double PropertyListText::doubleValue() const { return m_length == 0 ? 0.0 : strtodC(m_text); }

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
