/*
 * Keeps one byte count shared by all decoding threads, and its highest value: a Hold adds its
 * bytes when made or reset and subtracts them when destroyed, reset or assigned over. A moved-from
 * Hold keeps zero, so only one owner ever subtracts.
 */
#include "engine/render/DecodeMemory.h"

#include <atomic>
#include <utility>

namespace engine {
namespace DecodeMemory {

namespace {
std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};

void add(size_t bytes)
{
    const size_t now = g_held.fetch_add(bytes) + bytes;
    size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop also ends once another thread has stored a value
    // at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void remove(size_t bytes)
{
    g_held.fetch_sub(bytes);
}
} // namespace

size_t held() { return g_held.load(); }
size_t peak() { return g_peak.load(); }
void resetPeak() { g_peak.store(g_held.load()); }

Hold::Hold(size_t bytes) : m_bytes(bytes) { add(bytes); }

Hold::~Hold() { remove(m_bytes); }

Hold::Hold(Hold&& other) noexcept : m_bytes(std::exchange(other.m_bytes, 0)) {}

Hold& Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        remove(m_bytes);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void Hold::reset(size_t bytes)
{
    remove(m_bytes);
    m_bytes = bytes;
    add(bytes);
}

} // namespace DecodeMemory
} // namespace engine
