/*
 * Formats and parses numbers in the C locale whatever the process locale is: one lazily made C
 * locale is shared, strtodC passes it to strtod_l, and vformatC switches the calling thread to it
 * around vsnprintf, restoring the previous locale afterward. The saturating helpers clamp doubles
 * into integer ranges.
 */
#include "engine/base/CLocale.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace engine {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches this thread to the C locale for the life of the guard.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

template <class T> T saturate(double value)
{
    if (std::isnan(value)) return 0;
    // Compared in double: 3e9 gives INT_MAX, and for long long the maximum rounds up to 2^63, so
    // >= clamps that value before an overflowing cast.
    if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

} // namespace

double strtodC(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}

std::string vformatC(const char* format, va_list args)
{
    CLocaleScope scope;
    char small[256];
    va_list copy;
    va_copy(copy, args);
    // vsnprintf consumes its va_list, so the first pass uses a copy and the second uses args
    // itself; a 300-character result gets a 301-byte buffer for the terminator, which resize then
    // drops.
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, args);
    result.resize(static_cast<size_t>(length));
    return result;
}

std::string formatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = vformatC(format, args);
    va_end(args);
    return result;
}

int saturatingInt(double value) { return saturate<int>(value); }
unsigned int saturatingUInt(double value) { return saturate<unsigned int>(value); }
long long saturatingLongLong(double value) { return saturate<long long>(value); }

} // namespace engine
