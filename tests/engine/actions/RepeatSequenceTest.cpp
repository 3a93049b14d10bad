/*
 * Checks repeat, repeat-forever and sequence actions by counting callbacks on a Counter.
 * RepeatCountTest repeats a delay followed by a call and, for each case, gives the number of
 * passes, the delay, the step size and count, and the expected hits and done state. The single
 * tests cover instant calls, fades inside a repeat or sequence, a step that crosses an action
 * boundary, the null results of CCSequence::create, and how a call action holds its callback
 * target.
 */
#include "ActionTestSupport.h"

#include "engine/actions/CCCallFunc.h"
#include "engine/actions/CCCallFuncN.h"
#include "engine/actions/CCDelayTime.h"
#include "engine/actions/CCFadeOut.h"
#include "engine/actions/CCFadeTo.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/actions/CCSequence.h"

using namespace engine;
using action_test::ConcreteActionTest;
using action_test::Counter;

namespace {

// The counter is the callback's target; CCCallFunc::create keeps a reference to it, as the last
// test shows.
CCFiniteTimeAction* callHit(Counter* counter) { return CCCallFunc::create(counter, callfunc_selector(Counter::hit)); }

struct RepeatCountCase {
    unsigned int times;
    float delay;     // of the delayed call that is repeated
    float frameStep; // seconds per step
    int steps;
    int expectedHits;
    bool expectedDone;
};

class RepeatCountTest : public ConcreteActionTest, public ::testing::WithParamInterface<RepeatCountCase> {};

} // namespace

TEST_P(RepeatCountTest, CallsOncePerPass)
{
    const RepeatCountCase& c = GetParam();
    RefPtr<Counter> counter(new Counter());
    // Drops the reference taken by new, so the RefPtr owns the counter.
    counter->release();
    CCNode* target = CCNode::create();
    CCRepeat* repeat =
        CCRepeat::create(CCSequence::create({CCDelayTime::create(c.delay), callHit(counter.get())}), c.times);
    start(repeat, target);
    for (int i = 0; i < c.steps; ++i) repeat->step(c.frameStep);
    EXPECT_EQ(c.expectedHits, counter->hits);
    EXPECT_EQ(c.expectedDone, repeat->isDone());
}

INSTANTIATE_TEST_SUITE_P(Repeats, RepeatCountTest,
                         ::testing::Values(RepeatCountCase{3, 0.5f, 0.5f, 1, 1, false},
                                           RepeatCountCase{3, 0.5f, 0.5f, 3, 3, true},
                                           RepeatCountCase{3, 0.5f, 0.5f, 6, 3, true},  // never more than the count
                                           RepeatCountCase{3, 0.5f, 0.25f, 3, 1, false},
                                           RepeatCountCase{4, 0.25f, 10.0f, 1, 4, true}, // one long frame runs all passes
                                           RepeatCountCase{1, 0.5f, 0.5f, 1, 1, true}));

TEST_F(ConcreteActionTest, RepeatOfAnInstantCallRunsItTheGivenNumberOfTimes)
{
    RefPtr<Counter> counter(new Counter());
    counter->release();
    // The call takes no time, so start's time-0 step alone runs all three passes.
    CCRepeat* repeat = CCRepeat::create(callHit(counter.get()), 3);
    start(repeat, CCNode::create());
    EXPECT_EQ(3, counter->hits);
    EXPECT_TRUE(repeat->isDone());
}

TEST_F(ConcreteActionTest, RepeatOnceOfAFadeOutEndsFullyTransparent)
{
    CCSprite* target = sprite();
    CCRepeat* once = CCRepeat::create(CCFadeOut::create(2.0f), 1);
    start(once, target);
    // Halfway through 2 s: 255 x 0.5 = 127.5 truncates to 127.
    once->step(1.0f);
    EXPECT_EQ(127, target->getOpacity());
    once->step(1.0f);
    EXPECT_EQ(0, target->getOpacity());
    EXPECT_TRUE(once->isDone());
}

TEST_F(ConcreteActionTest, RepeatForeverOfADelayedCallKeepsCalling)
{
    RefPtr<Counter> counter(new Counter());
    counter->release();
    CCRepeatForever* forever =
        CCRepeatForever::create(CCSequence::create({CCDelayTime::create(0.5f), callHit(counter.get())}));
    start(forever, CCNode::create());
    // Each 0.5 s step finishes one whole pass, so ten steps make ten calls.
    for (int i = 0; i < 10; ++i) forever->step(0.5f);
    EXPECT_EQ(10, counter->hits);
    EXPECT_FALSE(forever->isDone());
}

TEST_F(ConcreteActionTest, SequenceRunsInOrderAndCallsTheNodeVariantWithTheTarget)
{
    RefPtr<Counter> counter(new Counter());
    counter->release();
    CCSprite* target = sprite();
    CCSequence* sequence = CCSequence::create(
        {CCFadeTo::create(1.0f, 0), CCCallFuncN::create(counter.get(), callfuncN_selector(Counter::hitNode))});
    ASSERT_NE(nullptr, sequence);
    EXPECT_FLOAT_EQ(1.0f, sequence->getDuration());
    start(sequence, target);
    sequence->step(0.5f);
    EXPECT_EQ(127, target->getOpacity());
    EXPECT_EQ(0, counter->hits);
    sequence->step(0.5f);
    EXPECT_EQ(0, target->getOpacity());
    EXPECT_EQ(1, counter->hits);
    EXPECT_EQ(target, counter->lastNode);
    sequence->step(0.5f);
    EXPECT_EQ(1, counter->hits); // a finished call is not made again
    EXPECT_TRUE(sequence->isDone());
}

TEST_F(ConcreteActionTest, SequenceStepPastTheFirstActionStillFinishesIt)
{
    RefPtr<Counter> counter(new Counter());
    counter->release();
    CCSprite* target = sprite();
    CCSequence* sequence =
        CCSequence::create({callHit(counter.get()), CCFadeOut::create(1.0f), CCDelayTime::create(1.0f)});
    start(sequence, target);
    EXPECT_EQ(1, counter->hits);
    sequence->step(1.5f);
    EXPECT_EQ(0, target->getOpacity());
    EXPECT_FALSE(sequence->isDone());
    sequence->step(0.5f);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(1, counter->hits);
}

TEST_F(ConcreteActionTest, SequenceOfNothingOrANullActionIsNull)
{
    // An empty list, or any null among the actions, yields null instead of a sequence.
    EXPECT_EQ(nullptr, CCSequence::create({}));
    EXPECT_EQ(nullptr, CCSequence::create({CCDelayTime::create(1.0f), nullptr}));
}

TEST_F(ConcreteActionTest, CallFuncKeepsItsTargetAlive)
{
    auto* counter = new Counter();
    RefPtr<CCCallFunc> call(CCCallFunc::create(counter, callfunc_selector(Counter::hit)));
    // Without the action's own reference the counter would be freed here, before the call reads
    // it.
    counter->release(); // the action holds the last reference
    start(call.get(), CCNode::create());
    EXPECT_EQ(1, static_cast<Counter*>(call->getTargetCallback())->hits);
}
