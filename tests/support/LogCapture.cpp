/*
 * Routes the engine's log into a vector for the object's lifetime and answers substring queries
 * over the collected lines.
 */
#include "tests/support/LogCapture.h"

#include "engine/base/Log.h"

namespace testing_support {

LogCapture::LogCapture()
{
    engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { engine::setLogSink({}); }

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

// A line holding the text twice still counts once.
int LogCapture::count(const std::string& text) const
{
    int n = 0;
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace testing_support
