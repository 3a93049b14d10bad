#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// Number text of the project files and the user store is always in the C
// locale, whatever locale the process runs in.

// strtod in the C locale: leading spaces, sign, "inf", "nan" and hex as strtod.
double strtodC(const char* text, char** end = nullptr);

// printf into a std::string, formatted in the C locale.
std::string formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformatC(const char* format, va_list args);

// Saturating float-to-integer conversion: NaN gives 0, values out of range
// give the nearest bound. Plain casts of such values are undefined.
int saturatingInt(double value);
unsigned int saturatingUInt(double value);
long long saturatingLongLong(double value);

} // namespace engine
