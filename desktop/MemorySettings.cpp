#include "desktop/MemorySettings.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemorySettings {

namespace {
#if defined(__GLIBC__)
// The library's own starting point for blocks served by the system directly.
constexpr int kLoadingThreshold = 128 * 1024;
// The highest the adaptive setting goes on 64-bit systems, and twice that
// before the top of the heap is given back.
constexpr int kPlayingThreshold = 32 * 1024 * 1024;
constexpr int kPlayingTrim = 2 * kPlayingThreshold;
#endif
} // namespace

void whileLoading()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLoadingThreshold);
#endif
}

void afterLoading()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kPlayingThreshold);
    mallopt(M_TRIM_THRESHOLD, kPlayingTrim);
    malloc_trim(0);
#endif
}

} // namespace MemorySettings
