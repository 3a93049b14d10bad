/*
 * Exercises SmallBlockPool. Requests up to kMaxBlock are carved from the pool's chunks on kGranule
 * boundaries, and a freed block is handed back to the next request of its size class. Larger
 * requests bypass the pool and leave reservedBytes at zero. The last test fills a CCDictionary
 * with CCString values and checks the count and one lookup.
 */
#include "engine/base/Base.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using namespace engine;

namespace {

// A block is aligned when its address is a whole multiple of kGranule.
bool aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % SmallBlockPool::kGranule == 0; }

TEST(SmallBlockPoolTest, BlocksAreAlignedDistinctAndKeepTheirBytes)
{
    SmallBlockPool pool;
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    // Every size up to the largest block, a few times over, so chunks run out.
    for (int round = 0; round < 40; ++round)
        for (size_t size = 1; size <= SmallBlockPool::kMaxBlock; size += 7) {
            auto* block = static_cast<unsigned char*>(pool.allocate(size));
            ASSERT_TRUE(aligned(block));
            // Each block is filled with its index modulo 256, so two blocks that overlapped would
            // overwrite each other and fail the byte check below.
            std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
            blocks.emplace_back(block, size);
        }
    std::set<unsigned char*> distinct;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& [block, size] = blocks[i];
        // insert reports false in second when the same address was already handed out.
        EXPECT_TRUE(distinct.insert(block).second);
        for (size_t b = 0; b < size; ++b) ASSERT_EQ(block[b], static_cast<unsigned char>(i & 0xFF)) << i;
    }
    for (const auto& [block, size] : blocks) pool.deallocate(block, size);
}

TEST(SmallBlockPoolTest, AFreedBlockServesTheNextOfItsClassOnly)
{
    SmallBlockPool pool;
    void* first = pool.allocate(40);
    pool.deallocate(first, 40);
    void* larger = pool.allocate(100); // another class: a new block
    EXPECT_NE(larger, first);
    // 33 and 40 fall in one class, so the block freed at 40 bytes is expected back, while the
    // 100-byte request above could not take it.
    void* sameClass = pool.allocate(33); // 33..48 bytes share a class
    EXPECT_EQ(sameClass, first);
    pool.deallocate(larger, 100);
    pool.deallocate(sameClass, 33);
}

TEST(SmallBlockPoolTest, ReusedBlocksTakeNoMoreMemory)
{
    SmallBlockPool pool;
    for (int round = 0; round < 3; ++round) {
        std::vector<void*> blocks;
        // Each round allocates and frees 5,000 blocks, so from the second round on every request
        // should be met by a freed block. 5,000 × 48 = 240,000 bytes stays under the 262,144-byte
        // bound.
        for (int i = 0; i < 5000; ++i) blocks.push_back(pool.allocate(48));
        for (void* block : blocks) pool.deallocate(block, 48);
    }
    // 5,000 blocks of 48 bytes fit in four 64 KB chunks; later rounds reuse them.
    EXPECT_LE(pool.reservedBytes(), 4u * 64 * 1024);
}

TEST(SmallBlockPoolTest, LargeSizesGoToTheHeap)
{
    SmallBlockPool pool;
    void* block = pool.allocate(SmallBlockPool::kMaxBlock + 1);
    std::memset(block, 1, SmallBlockPool::kMaxBlock + 1);
    EXPECT_EQ(pool.reservedBytes(), 0u);
    pool.deallocate(block, SmallBlockPool::kMaxBlock + 1);
    // Deallocating a null pointer is expected to be accepted.
    pool.deallocate(nullptr, 16);
}

TEST(SmallBlockPoolTest, ValueObjectsAndTheirEntriesComeAndGo)
{
    RefPtr<CCDictionary> dict = RefPtr<CCDictionary>::adopt(new CCDictionary());
    for (int i = 0; i < 100; ++i) {
        auto* value = new CCString(std::to_string(i));
        dict->setObject(value, "key " + std::to_string(i));
        // setObject keeps its own reference, so dropping the creation reference here still leaves
        // the value readable through valueForKey below.
        value->release();
    }
    EXPECT_EQ(dict->count(), 100u);
    EXPECT_EQ(dict->valueForKey("key 42")->intValue(), 42);
}

} // namespace
