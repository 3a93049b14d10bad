/*
 * Escapes and unescapes the three separator bytes of progress keys, one byte at a time.
 */
#include "services/QZPProgressKey.h"

#include <cctype>

std::string escapeProgressKey(const std::string& key)
{
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        switch (c) {
        case ':': out += "%3A"; break;
        case ';': out += "%3B"; break;
        // Escaping '%' keeps a key that already holds "%3A" from reading back as ':'.
        case '%': out += "%25"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string unescapeProgressKey(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%'. The second is upper-cased, so "%3a" also reads as
        // ':', while a trailing "%3" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const char hi = text[i + 1];
            const char lo = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 2])));
            if (hi == '3' && lo == 'A') { out += ':'; i += 2; continue; }
            if (hi == '3' && lo == 'B') { out += ';'; i += 2; continue; }
            if (hi == '2' && lo == '5') { out += '%'; i += 2; continue; }
        }
        out += text[i];
    }
    return out;
}
