/*
 * Checks QZPScoreValue::add. A gain adds to both session and total, and best rises only once the
 * session passes it. For integers the sums clamp at the type's limits instead of wrapping.
 */
#include "services/QZPScoreValue.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ScoreValue, AGainGrowsSessionAndTotalAndRaisesTheBest)
{
    QZPScoreValue<int> coins;
    coins.session = 3;
    coins.best = 10;
    coins.total = 40;

    coins.add(5);
    EXPECT_EQ(coins.session, 8);
    EXPECT_EQ(coins.total, 45);
    EXPECT_EQ(coins.best, 10); // the session is still below the best play

    coins.add(4);
    EXPECT_EQ(coins.session, 12);
    EXPECT_EQ(coins.best, 12);
}

TEST(ScoreValue, IntegerGainsSaturateInsteadOfWrapping)
{
    QZPScoreValue<int> coins;
    coins.total = std::numeric_limits<int>::max() - 1;
    coins.add(10);
    EXPECT_EQ(coins.total, std::numeric_limits<int>::max());
    EXPECT_EQ(coins.session, 10);

    coins.session = std::numeric_limits<int>::min() + 1;
    coins.add(-10);
    EXPECT_EQ(coins.session, std::numeric_limits<int>::min());
}
