#pragma once

#include <cstddef>

namespace engine {

// The bytes that picture decoding holds at once: the file's bytes read,
// the decoders' own state, decoded rows, and a decoded picture until its
// backend has it. Decoders report what they make and let go, so that tests
// and benchmarks can compare the peak of two ways of decoding a picture
// without looking at the process's memory. The account is shared by every
// thread that decodes.
namespace DecodeMemory {

size_t held();
// The most held at once since the last resetPeak.
size_t peak();
void resetPeak();

// Counts `bytes` as held for as long as it lives (moved with what it counts).
class Hold {
public:
    explicit Hold(size_t bytes = 0);
    ~Hold();
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Counts `bytes` instead of what it counted.
    void reset(size_t bytes = 0);
    size_t bytes() const { return m_bytes; }

private:
    size_t m_bytes;
};

} // namespace DecodeMemory
} // namespace engine
