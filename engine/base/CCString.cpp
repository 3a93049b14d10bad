/*
 * Makes autoreleased engine strings, formatting printf-style arguments in the C locale, and reads
 * points, sizes and rects from their brace text through PropertyListText.
 */
#include "engine/base/CCString.h"

#include "engine/base/CLocale.h"

#include <cstdarg>

namespace engine {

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
    // vformatC only reads args; va_end follows once the formatted text has been copied into the
    // new string.
    CCString* string = create(vformatC(format, args));
    va_end(args);
    return string;
}

CCPoint CCPointFromString(const std::string& text) { return PropertyListText(text).pointValue(); }
CCSize CCSizeFromString(const std::string& text) { return PropertyListText(text).sizeValue(); }
CCRect CCRectFromString(const std::string& text) { return PropertyListText(text).rectValue(); }

} // namespace engine
