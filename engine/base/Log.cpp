#include "engine/base/Log.h"

#include "engine/base/CLocale.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogSink& sink()
{
    static LogSink instance;
    return instance;
}
} // namespace

void debugLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = vformatC(format, args);
    va_end(args);
    if (line.size() > kLogLineLimit) line.resize(kLogLineLimit);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

} // namespace engine
