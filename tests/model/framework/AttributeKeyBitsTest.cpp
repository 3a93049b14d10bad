#include "model/framework/AttributeKeyBits.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Inserts and erases anywhere, growing past the bytes held inline and
// shrinking back, agree with a plain vector at every step.
TEST(AttributeKeyBitsTest, AgreesWithAVectorAcrossTheInlineLimit)
{
    AttributeKeyBits bits;
    std::vector<unsigned char> expected;
    std::mt19937 random(3); // fixed: the same steps every run
    for (int step = 0; step < 3000; ++step) {
        // Grows for a while, then shrinks, then grows again.
        const bool growing = (step / 500) % 2 == 0;
        const bool grow = expected.empty() || (growing ? random() % 4 != 0 : random() % 4 == 0);
        if (grow) {
            const size_t at = random() % (expected.size() + 1);
            const auto bit = static_cast<unsigned char>(random() % 64);
            bits.insert(at, bit);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), bit);
        } else {
            const size_t at = random() % expected.size();
            bits.erase(at);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (!expected.empty() && step % 7 == 0) {
            const size_t at = random() % expected.size();
            bits.set(at, 9);
            expected[at] = 9;
        }
        ASSERT_EQ(bits.size(), expected.size()) << step;
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(bits[i], expected[i]) << step << " at " << i;
    }
}

TEST(AttributeKeyBitsTest, PushBackAppends)
{
    AttributeKeyBits bits;
    for (unsigned char i = 0; i < 100; ++i) bits.push_back(i);
    ASSERT_EQ(bits.size(), 100u);
    for (unsigned char i = 0; i < 100; ++i) EXPECT_EQ(bits[i], i);
}

} // namespace
