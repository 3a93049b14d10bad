#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

// Blocks of up to kMaxBlock bytes in 16-byte size classes, for the engine's
// small value objects: a property-list file makes strings, dictionaries and
// arrays by the thousand and lets them go together, a pattern the general
// heap serves slowly. A freed block is kept for the next one of its class and
// never given back, so a pool holds the peak its objects used. Any thread may
// call it (one spin lock). Larger sizes go to the general heap.
class SmallBlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxBlock = 512;

    SmallBlockPool() = default;
    ~SmallBlockPool();
    SmallBlockPool(const SmallBlockPool&) = delete;
    SmallBlockPool& operator=(const SmallBlockPool&) = delete;

    void* allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    void deallocate(void* block, std::size_t size);

    // Bytes taken from the heap for blocks so far.
    std::size_t reservedBytes() const { return m_chunks.size() * kChunkBytes; }

private:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kClasses = kMaxBlock / kGranule;

    struct FreeBlock {
        FreeBlock* next;
    };

    void* carve(std::size_t blockBytes);

    FreeBlock* m_free[kClasses] = {};
    std::vector<char*> m_chunks;
    char* m_bump = nullptr;
    std::size_t m_bumpLeft = 0;
    std::atomic_flag m_lock = ATOMIC_FLAG_INIT;
};

// The pool of the engine's value objects (never destroyed, so objects freed
// while the program ends still find it). Builds with AddressSanitizer use the
// general heap instead, so every such object stays checked for leaks and use
// after free.
void* allocateSmallObject(std::size_t size);
void freeSmallObject(void* block, std::size_t size);

} // namespace engine

namespace engine {

// A standard allocator over the same pool, for the small element buffers of
// value objects (a dictionary's entries).
template <class T> class SmallObjectAllocator {
public:
    using value_type = T;
    SmallObjectAllocator() = default;
    template <class U> SmallObjectAllocator(const SmallObjectAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(allocateSmallObject(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { freeSmallObject(block, count * sizeof(T)); }
    template <class U> bool operator==(const SmallObjectAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const SmallObjectAllocator<U>&) const { return false; }
};

} // namespace engine

// Class-scope allocation functions that send a class's objects to the pool.
#define QZ_SMALL_OBJECT_ALLOCATION                                                                         \
    static void* operator new(std::size_t size) { return ::engine::allocateSmallObject(size); }         \
    static void operator delete(void* block, std::size_t size) { ::engine::freeSmallObject(block, size); }
