#include "engine/base/Log.h"

#include "engine/base/CLocale.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
LogSink& sink()
{
    static LogSink instance;
    return instance;
}

// Lines come from the main thread and from the picture decoder's worker: one at a time.
std::mutex& lineLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

void debugLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = vformatC(format, args);
    va_end(args);
    if (line.size() > kLogLineLimit) line.resize(kLogLineLimit);
    const std::lock_guard<std::mutex> lock(lineLock());
    std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}

void setLogSink(LogSink newSink)
{
    const std::lock_guard<std::mutex> lock(lineLock());
    sink() = std::move(newSink);
}

} // namespace engine
