/*
 * Declares a capture that takes over the engine's log sink while alive; copying is deleted because
 * the installed sink refers to this object's address.
 */
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace testing_support
