#pragma once

#include <cstdint>

namespace engine {

// The game's one random generator, with the classic 15-bit range the
// project data was tuned for (the C library's range here is far wider).
namespace Random {

constexpr int kMax = 32767;

void seed(uint32_t seed);
// 0 .. kMax inclusive.
int next();
// next() / kMax: 0 .. 1 inclusive.
float unit();

} // namespace Random
} // namespace engine
