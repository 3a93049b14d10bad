// The trail's history as plain steps: even spacing of inserted points, the
// insertion cap, the bound on points in use, a trail of no length, and the
// drift of everything behind the head.
#include "objects/TrailHistory.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::CCPoint;

namespace {

constexpr float kSegment = 10.0f;

// A history whose first step has run with the head at the origin, then the head moved to `head`.
TrailHistory startedAt(const CCPoint& head)
{
    TrailHistory history;
    history.reset(CCPoint(0, 0));
    history.insert(kSegment, nullptr);
    history.points[0] = head;
    return history;
}

struct JumpCase {
    float segments;
    int inserted;
};

class TrailJumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(TrailJumpTest, InsertedPointsAreEvenlySpacedBetweenTheSecondPointAndTheOldHead)
{
    const JumpCase c = GetParam();
    const float distance = c.segments * kSegment;
    TrailHistory history = startedAt(CCPoint(distance, 0));
    int offsetsAsked = 0;
    history.insert(kSegment, [&] { return static_cast<float>(++offsetsAsked); });
    ASSERT_EQ(offsetsAsked, c.inserted);
    ASSERT_EQ(history.count, 2 + c.inserted);
    const int steps = c.inserted + 1;
    // Newest insertion next to the head; the old second point at the end.
    for (int k = 1; k <= c.inserted; ++k) {
        const float t = static_cast<float>(steps - k) / steps;
        EXPECT_NEAR(history.points[static_cast<size_t>(k)].x, distance * t, 1e-3f) << k;
        EXPECT_FLOAT_EQ(history.points[static_cast<size_t>(k)].y, 0) << k;
    }
    EXPECT_FLOAT_EQ(history.points[static_cast<size_t>(c.inserted + 1)].x, 0);
}

INSTANTIATE_TEST_SUITE_P(Jumps, TrailJumpTest,
                         ::testing::Values(JumpCase{0.5f, 0}, JumpCase{1.5f, 0}, JumpCase{2, 1}, JumpCase{10, 9},
                                           JumpCase{10.7f, 9}, JumpCase{31.9f, 30}, JumpCase{32, 31},
                                           JumpCase{100, 31}));

TEST(TrailHistoryTest, NeverMoreThanThirtyNinePointsInUse)
{
    TrailHistory history = startedAt(CCPoint(0, 0));
    for (int step = 1; step <= 20; ++step) {
        history.points[0] = CCPoint(step * 200.0f, 0);
        history.insert(kSegment, nullptr);
        EXPECT_LE(history.count, TrailHistory::kMaxInUse) << step;
    }
    EXPECT_EQ(history.count, TrailHistory::kMaxInUse);
    // The kept points still run from the head towards the tail, about a segment apart.
    for (int k = 1; k + 1 < history.count; ++k) {
        const float gap = history.points[static_cast<size_t>(k)].x - history.points[static_cast<size_t>(k + 1)].x;
        EXPECT_GT(gap, 0) << k;
        EXPECT_LT(gap, 1.1f * kSegment) << k;
    }
}

TEST(TrailHistoryTest, ATrailOfNoLengthInsertsNothing)
{
    for (float segment : {0.0f, -1.0f, std::nanf("")}) {
        TrailHistory history = startedAt(CCPoint(500, 0));
        history.insert(segment, nullptr);
        EXPECT_EQ(history.count, 2) << segment;
        EXPECT_FLOAT_EQ(history.points[1].x, 0) << segment;
    }
}

TEST(TrailHistoryTest, DriftMovesEveryPointButTheHead)
{
    TrailHistory history = startedAt(CCPoint(30, 0));
    history.insert(kSegment, [] { return 2.0f; });
    ASSERT_EQ(history.count, 4);
    const TrailHistory before = history;
    history.drift(CCPoint(-1, 0), CCPoint(0, 1));
    EXPECT_FLOAT_EQ(history.points[0].x, before.points[0].x);
    for (int k = 1; k < history.count; ++k) {
        EXPECT_FLOAT_EQ(history.points[static_cast<size_t>(k)].x, before.points[static_cast<size_t>(k)].x - 1) << k;
        EXPECT_FLOAT_EQ(history.points[static_cast<size_t>(k)].y,
                        before.points[static_cast<size_t>(k)].y + before.offsets[static_cast<size_t>(k)])
            << k;
    }
}

} // namespace
