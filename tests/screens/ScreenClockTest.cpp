/*
 * Tests ScreenClock's frame-driven state changes and PendingAction's single-action slot.
 * framesUntil drives the clock in fixed 1/30 s steps and writes every non-negative answer of
 * advance back with setState, as a screen loop would. Each clock test can then read how many
 * frames a state takes to arrive.
 */
#include "screens/PendingAction.h"
#include "screens/ScreenClock.h"

#include <gtest/gtest.h>

namespace {
// One frame at 30 frames a second, so 40 frames last about 1.33 s and 15 frames last 0.5 s.
constexpr float kFrame = 1.0f / 30.0f;

// Frames until `advance` first answers `state`; -1 when it never does within `limit`.
int framesUntil(ScreenClock& clock, int state, int limit)
{
    for (int frame = 1; frame <= limit; ++frame) {
        const int next = clock.advance(kFrame);
        // A negative answer means no change is due; only real answers are applied, so the clock's
        // state keeps following its own answers.
        if (next >= 0) clock.setState(next);
        if (next == state) return frame;
    }
    return -1;
}
} // namespace

TEST(ScreenClock, OpeningEndsAfterTheOpenFrames)
{
    ScreenClock clock;
    // The first value is the opening length in frames: with 40, idle is answered on frame 40 and
    // the clock time is back at 0.
    clock.setFrames({40, 40, 0, false});
    EXPECT_EQ(clock.state(), ScreenClock::kOpening);
    EXPECT_EQ(framesUntil(clock, ScreenClock::kIdle, 100), 40); // 1.33 s
    EXPECT_EQ(clock.state(), ScreenClock::kIdle);
    EXPECT_FLOAT_EQ(clock.time(), 0);
    // Idle without looping stays idle.
    EXPECT_EQ(framesUntil(clock, ScreenClock::kIdle, 200), -1);
}

TEST(ScreenClock, LoopingIdleStartsOverEveryIdleLength)
{
    ScreenClock clock;
    // With looping on, idle answers idle again after each idle length of 40 frames, so two waits
    // in a row both take 40.
    clock.setFrames({40, 40, 0, true});
    clock.setState(ScreenClock::kIdle);
    EXPECT_EQ(framesUntil(clock, ScreenClock::kIdle, 100), 40);
    EXPECT_EQ(framesUntil(clock, ScreenClock::kIdle, 100), 40);
}

TEST(ScreenClock, ClosingWaits)
{
    ScreenClock clock;
    // The third value is the closing wait in frames: 15 frames at 30 a second give a closeDelay of
    // 0.5 s, and 0 frames give 0.
    clock.setFrames({0, 1, 15, true});
    clock.setState(ScreenClock::kClosing);
    // Closing never answers idle by itself within 100 frames.
    EXPECT_EQ(framesUntil(clock, ScreenClock::kIdle, 100), -1);
    EXPECT_FLOAT_EQ(clock.closeDelay(), 0.5f);
    clock.setFrames({0, 1, 0, true});
    EXPECT_FLOAT_EQ(clock.closeDelay(), 0.0f);
}

TEST(PendingAction, TakesTheActionOutBeforeRunningIt)
{
    PendingAction slot;
    // An empty slot runs nothing and answers false.
    EXPECT_FALSE(slot.run());
    int runs = 0;
    slot.set([&] {
        ++runs;
        // The running action replaces itself: the new one waits for the next run.
        slot.set([&] { runs += 10; });
    });
    // run takes the action out of the slot before calling it, so the set made inside the action
    // fills the emptied slot and is not cleared after the call.
    EXPECT_TRUE(slot.run());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(slot.pending());
    EXPECT_TRUE(slot.run());
    EXPECT_EQ(runs, 11);
    EXPECT_FALSE(slot.pending());
}
