/*
 * Each call advances one shared linear congruential state and returns its bits 16 to 30, so from
 * seed 1 the first next() gives 2745024 >> 16 = 41.
 */
#include "engine/base/Random.h"

namespace engine {
namespace Random {

namespace {
uint32_t g_state = 1;
}

void seed(uint32_t value) { g_state = value; }

int next()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

float unit() { return static_cast<float>(next()) / static_cast<float>(kMax); }

} // namespace Random
} // namespace engine
