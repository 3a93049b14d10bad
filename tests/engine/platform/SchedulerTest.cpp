/*
 * Tests CCScheduler's per-frame order and its handling of changes made during a frame. Each frame
 * runs all update targets by priority and then registration order, then the selector timers.
 * Targets removed or paused inside a callback are skipped for the rest of that frame, while
 * targets added inside a callback start on the next frame. A parameterised table checks which of
 * ten 0.25 s frames each interval, repeat and delay fires on. The fixture owns its scheduler and
 * probes through RefPtr, and all probes write into one journal that frame() clears before each
 * step.
 */
#include "engine/base/Base.h"
#include "engine/platform/CCScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A target that writes its calls into a shared journal and can run a hook.
class Probe : public CCObject {
public:
    // The journal is held by reference, so several probes can append to one vector owned by the
    // fixture or by the test.
    Probe(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    void update(float dt) override
    {
        m_journal.push_back(m_name);
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    // Used as a selector timer; it records the elapsed time the timer passed in so tests can check
    // how time accumulated.
    void tick(float elapsed)
    {
        m_journal.push_back(m_name + ".tick");
        lastElapsed = elapsed;
        if (onTick) onTick();
    }
    // A second selector on the same target, to tell two timers of one target apart in the journal.
    void other(float) { m_journal.push_back(m_name + ".other"); }

    std::function<void()> onUpdate;
    std::function<void()> onTick;
    float lastDt = 0;
    float lastElapsed = 0;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

using Names = std::vector<std::string>;

// Each test gets its own scheduler, so no schedule leaks between tests.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCScheduler* created = new CCScheduler();
        scheduler.reset(created);
        // Drops the count from new, leaving the RefPtr as the scheduler's only owner.
        created->release();
    }
    void TearDown() override
    {
        // Unscheduled before the probes are released, so the scheduler keeps no entry for a probe
        // that is about to be freed.
        for (auto& p : probes) scheduler->unscheduleAllForTarget(p.get());
        probes.clear();
        scheduler.reset();
        CCPoolManager::sharedPoolManager()->finalize();
    }

    Probe* probe(const std::string& name)
    {
        // Released right after being stored, so the probes vector keeps each probe alive until
        // TearDown.
        Probe* created = new Probe(journal, name);
        probes.emplace_back(created);
        created->release();
        return created;
    }
    // Returns only what one update of dt seconds (0.25 by default) wrote.
    Names frame(float dt = 0.25f)
    {
        journal.clear();
        scheduler->update(dt);
        return journal;
    }

    std::vector<std::string> journal;
    std::vector<RefPtr<Probe>> probes;
    RefPtr<CCScheduler> scheduler;
};

} // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationOrder)
{
    scheduler->scheduleUpdateForTarget(probe("c"), 5, false);
    scheduler->scheduleUpdateForTarget(probe("a"), -3, false);
    scheduler->scheduleUpdateForTarget(probe("b"), 0, false);
    scheduler->scheduleUpdateForTarget(probe("d"), 0, false);
    scheduler->scheduleUpdateForTarget(probe("e"), -3, false);
    scheduler->scheduleUpdateForTarget(probe("sys"), kCCPrioritySystem, false);
    // The system priority runs ahead of -3; equal priorities keep registration order, so a comes
    // before e and b before d, with c at 5 last.
    EXPECT_EQ(frame(), (Names{"sys", "a", "e", "b", "d", "c"}));
    EXPECT_EQ(frame(), (Names{"sys", "a", "e", "b", "d", "c"}));
}

TEST_F(SchedulerTest, UpdatesRunBeforeSelectorTimers)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 10, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), b, 0, false);
    // b's update at priority 10 still comes before a's timer, because every update runs before any
    // selector timer.
    EXPECT_EQ(frame(), (Names{"b", "a.tick", "b.tick"}));
}

TEST_F(SchedulerTest, SchedulingTwiceKeepsTheFirstPriority)
{
    Probe* a = probe("a");
    scheduler->scheduleUpdateForTarget(a, 5, false);
    scheduler->scheduleUpdateForTarget(probe("b"), 0, false);
    // The second call, at -5, is ignored: a keeps priority 5 and stays after b.
    scheduler->scheduleUpdateForTarget(a, -5, false);
    EXPECT_EQ(frame(), (Names{"b", "a"}));
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackStopsLaterTargetsThisFrame)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    a->onUpdate = [&] {
        // b is skipped at once, later in the same frame; removing a during its own call does not
        // undo that call.
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->unscheduleUpdateForTarget(a);
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(c, 0, false);
    EXPECT_EQ(frame(), (Names{"a", "c"}));
    EXPECT_EQ(frame(), (Names{"c"}));
    EXPECT_FALSE(scheduler->isUpdateScheduled(a));
}

TEST_F(SchedulerTest, SchedulingInsideACallbackStartsNextFrame)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    a->onUpdate = [&] {
        // Both the new update at -100 and the new timer wait a frame; after that, b leads by
        // priority and the timer runs after the updates.
        scheduler->scheduleUpdateForTarget(b, -100, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    EXPECT_EQ(frame(), (Names{"a"}));
    EXPECT_EQ(frame(), (Names{"b", "a", "a.tick"}));
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleInsideTheSameCallback)
{
    Probe* a = probe("a");
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(a);
        // Removing and re-adding moves a to the end of priority 0, but the frame already in
        // progress still runs b after a.
        scheduler->scheduleUpdateForTarget(a, 0, false);
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(probe("b"), 0, false);
    EXPECT_EQ(frame(), (Names{"a", "b"}));
    // Rescheduled: now after b in its priority.
    EXPECT_EQ(frame(), (Names{"b", "a"}));
}

TEST_F(SchedulerTest, ATargetThatGoesInsideItsOwnCallbackIsSafe)
{
    std::vector<std::string> localJournal;
    // Held only through its own count, not by the fixture, and it writes to its own journal, so
    // its entries stay apart from the fixture's.
    Probe* doomed = new Probe(localJournal, "doomed");
    doomed->onUpdate = [&] {
        scheduler->unscheduleAllForTarget(doomed);
        // Its tick timer was removed first, so the scheduler must not touch the freed probe for
        // the rest of the frame or on later frames.
        doomed->release(); // deletes it while the scheduler walks
    };
    scheduler->scheduleUpdateForTarget(doomed, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), doomed, 0, false);
    scheduler->scheduleUpdateForTarget(probe("after"), 0, false);
    EXPECT_EQ(frame(), (Names{"after"}));
    EXPECT_EQ(localJournal, (Names{"doomed"}));
    EXPECT_EQ(frame(), (Names{"after"}));
}

// repeat counts firings after the first, so 2 means three firings; kCCRepeatForever never stops.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    std::vector<int> firingFrames; // 1-based, over 10 frames of 0.25 s
};

class SchedulerTimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimerTest, FiresOnTheExpectedFrames)
{
    const TimerCase& c = GetParam();
    Probe* a = probe("a");
    // The overload that takes repeat and delay as well as the interval.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, c.interval, c.repeat, c.delay, false);
    std::vector<int> fired;
    for (int i = 1; i <= 10; ++i)
        if (!frame(0.25f).empty()) fired.push_back(i);
    EXPECT_EQ(fired, c.firingFrames) << c.name;
    // A timer with a finite repeat is removed after its last firing; a forever timer stays
    // scheduled.
    const bool finite = c.repeat != kCCRepeatForever;
    EXPECT_EQ(scheduler->isScheduled(schedule_selector(Probe::tick), a), !finite) << c.name;
}

// Traces at 0.25 s per frame: 0.5 s fires on even frames; repeat 2 stops after 2, 4 and 6; a 1.0 s
// delay fires once at frame 4; a 0.75 s delay fires at frame 3, then 0.5 s later at frame 5.
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTest,
    ::testing::Values(TimerCase{"every frame", 0, kCCRepeatForever, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      TimerCase{"every half second", 0.5f, kCCRepeatForever, 0, {2, 4, 6, 8, 10}},
                      TimerCase{"three times", 0.5f, 2, 0, {2, 4, 6}},
                      TimerCase{"once after a delay", 0, 0, 1.0f, {4}},
                      TimerCase{"delay then interval", 0.5f, 1, 0.75f, {3, 5}},
                      TimerCase{"twice every frame", 0, 1, 0, {1, 2}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) {
        // Spaces become underscores, because a gtest parameter name may only hold letters, digits
        // and underscores.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(SchedulerTest, TimerCallbackGetsTheElapsedTime)
{
    Probe* a = probe("a");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0.5f, false);
    frame(0.25f);
    frame(0.25f);
    // Two 0.25 s frames add up to the 0.5 s passed to the firing call.
    EXPECT_FLOAT_EQ(a->lastElapsed, 0.5f);
}

TEST_F(SchedulerTest, AOneShotMayScheduleItselfAgain)
{
    Probe* a = probe("a");
    int again = 1;
    a->onTick = [&] {
        // again goes from 1 to 0 on the first firing, so the one-shot schedules itself once more
        // and the second firing adds nothing.
        if (again-- > 0) scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, 0, 0.5f, false);
    };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, 0, 0.5f, false);
    std::vector<int> fired;
    for (int i = 1; i <= 6; ++i)
        if (!frame(0.25f).empty()) fired.push_back(i);
    // First firing after its 0.5 s delay at frame 2; rescheduling from inside its own callback
    // survives its removal and fires at frame 4.
    EXPECT_EQ(fired, (std::vector<int>{2, 4}));
}

TEST_F(SchedulerTest, UnschedulingASelectorInsideItsCallbackStopsIt)
{
    Probe* a = probe("a");
    // tick removes itself, while the other selector still runs in the same frame and after it.
    a->onTick = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tick), a); };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::other), a, 0, false);
    EXPECT_EQ(frame(), (Names{"a.tick", "a.other"}));
    EXPECT_EQ(frame(), (Names{"a.other"}));
}

TEST_F(SchedulerTest, SchedulingAScheduledSelectorChangesOnlyItsInterval)
{
    Probe* a = probe("a");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 1.0f, false);
    frame(0.25f);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0.5f, false);
    // Elapsed time is kept: 0.25 + 0.25 = 0.5 s reaches the new 0.5 s interval, where the old 1.0
    // s would not have fired.
    EXPECT_TRUE(frame(0.25f).size() == 1); // 0.5 s elapsed: fires with the new interval
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimersElapsedTime)
{
    Probe* a = probe("a");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0.5f, false);
    EXPECT_EQ(frame(), (Names{"a"}));
    scheduler->pauseTarget(a);
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    // While paused, neither the update nor the timer runs, and the timer gains no time.
    EXPECT_EQ(frame(), Names{});
    EXPECT_EQ(frame(), Names{});
    scheduler->resumeTarget(a);
    // The timer had 0.25 s before the pause; the resume frame adds 0.25 s, reaching 0.5 s, so it
    // fires then.
    EXPECT_EQ(frame(), (Names{"a", "a.tick"}));
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume)
{
    Probe* a = probe("a");
    // Scheduled already paused, so it does not run until resumed.
    scheduler->scheduleUpdateForTarget(a, 0, true);
    EXPECT_EQ(frame(), Names{});
    scheduler->resumeTarget(a);
    EXPECT_EQ(frame(), (Names{"a"}));
}

TEST_F(SchedulerTest, PausingInsideACallbackHoldsTheRestOfTheTargetsTimers)
{
    Probe* a = probe("a");
    // Pausing inside tick also holds a's other timer for the rest of that frame.
    a->onTick = [&] { scheduler->pauseTarget(a); };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::other), a, 0, false);
    EXPECT_EQ(frame(), (Names{"a.tick"}));
}

TEST_F(SchedulerTest, UnscheduleAllKeepsSystemEntries)
{
    scheduler->scheduleUpdateForTarget(probe("sys"), kCCPrioritySystem, false);
    Probe* a = probe("a");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    // System-priority entries survive unscheduleAll, whereas a's update and timer are removed.
    scheduler->unscheduleAll();
    EXPECT_EQ(frame(), (Names{"sys"}));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOthers)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    for (Probe* p : {a, b}) {
        scheduler->scheduleUpdateForTarget(p, 0, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
    }
    scheduler->unscheduleAllForTarget(a);
    EXPECT_EQ(frame(), (Names{"b", "b.tick"}));
}

TEST_F(SchedulerTest, TimeScaleScalesTheFrameTime)
{
    Probe* a = probe("a");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->setTimeScale(0.5f);
    frame(0.25f);
    // dt is scaled before it reaches targets: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(a->lastDt, 0.125f);
}

// Unscheduled slots are closed in batches: whatever the batch boundary, the
// rest keep their order, their pause state, and can be found again.
TEST_F(SchedulerTest, ManyUnschedulesKeepTheRestInOrderWithTheirState)
{
    std::vector<Probe*> all;
    for (int i = 0; i < 40; ++i) {
        all.push_back(probe(std::to_string(i)));
        // Alternates probes between priority 0 (even indices) and priority 1 (odd indices).
        scheduler->scheduleUpdateForTarget(all.back(), i % 2, false);
    }
    Names expected;
    // Expected order: the even survivors, then the odd ones, skipping every multiple of 3
    // (removed) and 7 (paused).
    for (int priority = 0; priority < 2; ++priority)
        for (int i = priority; i < 40; i += 2)
            if (i % 3 != 0 && i != 7) expected.push_back(std::to_string(i));
    scheduler->pauseTarget(all[7]);
    // Fourteen removals (0, 3, ..., 39), with a frame after each.
    for (int removed = 0; removed < 40; removed += 3) {
        scheduler->unscheduleUpdateForTarget(all[static_cast<size_t>(removed)]);
        frame(); // gives every count of marked slots its chance to be closed
    }
    EXPECT_EQ(frame(), expected);
    EXPECT_TRUE(scheduler->isTargetPaused(all[7]));
    scheduler->resumeTarget(all[7]);
    scheduler->unscheduleUpdateForTarget(all[1]);
    const Names after = frame();
    // Resumed 7 runs exactly once, and 1, removed in the same pause, not at all.
    EXPECT_EQ(std::count(after.begin(), after.end(), "7"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "1"), 0);
    EXPECT_FALSE(scheduler->isUpdateScheduled(all[0]));
    EXPECT_TRUE(scheduler->isUpdateScheduled(all[2]));
    // Scheduled again after its slot was closed: at the end of its priority.
    scheduler->scheduleUpdateForTarget(all[0], 1, false);
    // Its old slot is gone, so it joins the end of priority 1 and runs last.
    EXPECT_EQ(frame().back(), "0");
}

TEST_F(SchedulerTest, PausingATargetScheduledDuringTheFrameHoldsItNextFrame)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    a->onUpdate = [&] {
        scheduler->scheduleUpdateForTarget(b, 0, false);
        // The pause applies to the entry added in this same callback, so b stays held on the next
        // frame until resumed.
        scheduler->pauseTarget(b);
        a->onUpdate = nullptr;
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    EXPECT_EQ(frame(), (Names{"a"}));
    EXPECT_EQ(frame(), (Names{"a"}));
    scheduler->resumeTarget(b);
    EXPECT_EQ(frame(), (Names{"a", "b"}));
}
