#pragma once

#include <functional>
#include <string>

namespace engine {

// The one log: a printf-style line, cut to 254 characters, written to
// standard error. Tests may add a sink that sees every line as well. Any
// thread may log: lines are written (and sunk) one at a time.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty function removes it.
void setLogSink(LogSink sink);

constexpr size_t kLogLineLimit = 254;

} // namespace engine

using engine::debugLog;
