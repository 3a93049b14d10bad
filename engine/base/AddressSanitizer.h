#pragma once
// Whether this build runs under AddressSanitizer, and how a custom allocator
// tells it which bytes may be read: memory handed out from a larger block is
// opened, and closed again once given back, so a use after free is still
// caught. Without the sanitizer the marks cost nothing.

#if defined(__SANITIZE_ADDRESS__)
#define QZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZ_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef QZ_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define QZ_POISON_MEMORY(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define QZ_UNPOISON_MEMORY(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define QZ_POISON_MEMORY(at, size) ((void)(at), (void)(size))
#define QZ_UNPOISON_MEMORY(at, size) ((void)(at), (void)(size))
#endif
