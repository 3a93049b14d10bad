#include "engine/render/DecodeMemory.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace DecodeMemory {

namespace {
size_t g_held = 0;
size_t g_peak = 0;

void add(size_t bytes)
{
    g_held += bytes;
    g_peak = std::max(g_peak, g_held);
}
} // namespace

size_t held() { return g_held; }
size_t peak() { return g_peak; }
void resetPeak() { g_peak = g_held; }

Hold::Hold(size_t bytes) : m_bytes(bytes) { add(bytes); }

Hold::~Hold() { g_held -= m_bytes; }

Hold::Hold(Hold&& other) noexcept : m_bytes(std::exchange(other.m_bytes, 0)) {}

Hold& Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        g_held -= m_bytes;
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void Hold::reset(size_t bytes)
{
    g_held -= m_bytes;
    m_bytes = bytes;
    add(bytes);
}

} // namespace DecodeMemory
} // namespace engine
