/*
 * Serves small blocks from free lists, one per 16-byte size class, and carves new blocks from 64
 * KiB chunks when a list is empty; larger sizes go to the global operator new. A freed block is
 * pushed back on its class list, with its first bytes reused as the link. One spin lock guards the
 * lists and the chunk state. The process-wide functions go to a single pool that is never
 * destroyed, or straight to the heap under AddressSanitizer.
 */
#include "engine/base/SmallBlockPool.h"

#include "engine/base/AddressSanitizer.h"

#include <new>

namespace engine {

namespace {

// Busy-waits until test_and_set finds the flag clear; acquire and release order the pool's state
// between threads.
class SpinLock {
public:
    explicit SpinLock(std::atomic_flag& flag) : m_flag(flag)
    {
        while (m_flag.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~SpinLock() { m_flag.clear(std::memory_order_release); }
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

private:
    std::atomic_flag& m_flag;
};

// Sizes 1 to 16 map to class 0, 17 to class 1 and 512 to class 31; size 0 shares class 0.
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / SmallBlockPool::kGranule; }

} // namespace

SmallBlockPool::~SmallBlockPool()
{
    for (char* chunk : m_chunks) ::operator delete(chunk);
}

void* SmallBlockPool::carve(std::size_t blockBytes)
{
    // Reserving first means a throwing reserve leaks no chunk, and the push_back that follows
    // cannot throw.
    if (m_bumpLeft < blockBytes) {
        // The tail of the old chunk is too small for this class: it serves the
        // smaller classes no more, a loss of under kMaxBlock bytes a chunk.
        m_chunks.reserve(m_chunks.size() + 1);
        m_bump = static_cast<char*>(::operator new(kChunkBytes));
        m_chunks.push_back(m_bump);
        m_bumpLeft = kChunkBytes;
    }
    void* block = m_bump;
    m_bump += blockBytes;
    m_bumpLeft -= blockBytes;
    return block;
}

void* SmallBlockPool::allocate(std::size_t size)
{
    // Routing depends only on size, so deallocate must receive the same size to send the block
    // back the same way.
    if (size > kMaxBlock) return ::operator new(size);
    const std::size_t sizeClass = classOf(size);
    SpinLock lock(m_lock);
    if (FreeBlock* block = m_free[sizeClass]) {
        m_free[sizeClass] = block->next;
        return block;
    }
    // Blocks are carved at their class size: a request for 20 bytes takes 32.
    return carve((sizeClass + 1) * kGranule);
}

void SmallBlockPool::deallocate(void* block, std::size_t size)
{
    if (!block) return;
    if (size > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = classOf(size);
    SpinLock lock(m_lock);
    // The free block's own first bytes hold the link to the next free block.
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_free[sizeClass];
    m_free[sizeClass] = freed;
}

#if defined(QZ_ADDRESS_SANITIZER)

void* allocateSmallObject(std::size_t size) { return ::operator new(size); }
void freeSmallObject(void* block, std::size_t /*size*/) { ::operator delete(block); }

#else

namespace {
SmallBlockPool& objectPool()
{
    static SmallBlockPool* const pool = new SmallBlockPool(); // never destroyed: see the header
    return *pool;
}
} // namespace

void* allocateSmallObject(std::size_t size) { return objectPool().allocate(size); }
void freeSmallObject(void* block, std::size_t size) { objectPool().deallocate(block, size); }

#endif

} // namespace engine
