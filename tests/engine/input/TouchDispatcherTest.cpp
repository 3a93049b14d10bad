/*
 * Tests CCTouchDispatcher on an instance of its own. The fixture reuses one CCTouch with id 0, and
 * begin, move and end each dispatch it in a fresh single-touch set. RecordingDelegate lines in
 * m_journal show who was called. Targeted delegates are expected first, by ascending priority with
 * ties in order of adding, then standard delegates, and a swallowing claim hides the touch from
 * those after it. A delegate removed during a dispatch hears nothing more, and one added during it
 * starts with the next touch. Priorities can be moved, and both the dispatch switch and
 * removeAllDelegates leave the dispatcher silent.
 */
#include "InputTestSupport.h"

using namespace engine;
using input_test::InputTest;
using input_test::RecordingDelegate;
using Journal = std::vector<std::string>;

namespace {

class TouchDispatcherTest : public InputTest {
protected:
    void SetUp() override
    {
        // A private dispatcher keeps registrations apart from the director's; releasing the
        // creation reference leaves the RefPtr as owner.
        m_dispatcher.reset(new CCTouchDispatcher());
        m_dispatcher->release();
        m_touch.reset(new CCTouch());
        m_touch->release();
    }

    void begin(float x = 10, float y = 10) { m_dispatcher->touchesBegan(touchAt(m_touch.get(), 0, x, y).get(), nullptr); }
    void move(float x = 12, float y = 12) { m_dispatcher->touchesMoved(touchAt(m_touch.get(), 0, x, y).get(), nullptr); }
    // Ends at the same point that move uses by default.
    void end() { m_dispatcher->touchesEnded(touchAt(m_touch.get(), 0, 12, 12).get(), nullptr); }

    RefPtr<CCTouchDispatcher> m_dispatcher;
    RefPtr<CCTouch> m_touch;
    Journal m_journal;
};

} // namespace

TEST_F(TouchDispatcherTest, TargetedByPriorityThenInOrderOfArrivalThenStandard)
{
    auto standard = RecordingDelegate::make("standard", &m_journal, false);
    auto late = RecordingDelegate::make("p5", &m_journal, true);
    auto first = RecordingDelegate::make("p-10", &m_journal, true);
    auto zeroA = RecordingDelegate::make("p0a", &m_journal, true);
    auto zeroB = RecordingDelegate::make("p0b", &m_journal, true);
    m_dispatcher->addStandardDelegate(standard.get(), -100); // standard delegates always come after targeted ones
    m_dispatcher->addTargetedDelegate(late.get(), 5, false);
    m_dispatcher->addTargetedDelegate(zeroA.get(), 0, false);
    m_dispatcher->addTargetedDelegate(first.get(), -10, false);
    m_dispatcher->addTargetedDelegate(zeroB.get(), 0, false);
    begin();
    // -10 comes before 0, which comes before 5, and p0a precedes p0b because it was added first,
    // even though p-10 was added between them.
    EXPECT_EQ((Journal{"p-10 began", "p0a began", "p0b began", "p5 began", "standard touchesBegan x1"}), m_journal);
}

struct SwallowCase {
    const char* name;
    bool topClaims;
    // The journal expected after a begin, a move and an end.
    Journal heard;
};

class SwallowingDelegate : public TouchDispatcherTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(SwallowingDelegate, DecidesWhoHearsTheTouch)
{
    auto top = RecordingDelegate::make("top", &m_journal, GetParam().topClaims);
    auto below = RecordingDelegate::make("below", &m_journal, true);
    auto standard = RecordingDelegate::make("standard", &m_journal, false);
    // top swallows at -1, so it is asked before below at 0.
    m_dispatcher->addTargetedDelegate(top.get(), -1, true);
    m_dispatcher->addTargetedDelegate(below.get(), 0, false);
    m_dispatcher->addStandardDelegate(standard.get(), 0);
    begin();
    move();
    end();
    EXPECT_EQ(GetParam().heard, m_journal);
}

// The last argument names each instance after its case, giving Claims and Declines.
INSTANTIATE_TEST_SUITE_P(
    Claims, SwallowingDelegate,
    ::testing::Values(
        // A swallowing claim hides the touch from everyone after.
        SwallowCase{"Claims", true, {"top began", "top moved", "top ended"}},
        // Declined, the touch passes on. Only claimers hear moves and ends; a
        // non-swallowing claim leaves the touch to the standard delegates.
        SwallowCase{"Declines",
                    false,
                    {"top began", "below began", "standard touchesBegan x1", "below moved", "standard touchesMoved x1",
                     "below ended", "standard touchesEnded x1"}}),
    [](const ::testing::TestParamInfo<SwallowCase>& info) { return std::string(info.param.name); });

TEST_F(TouchDispatcherTest, ADelegateRemovedDuringDispatchHearsNothingMore)
{
    auto first = RecordingDelegate::make("first", &m_journal, true);
    auto second = RecordingDelegate::make("second", &m_journal, true);
    m_dispatcher->addTargetedDelegate(first.get(), 0, false);
    m_dispatcher->addTargetedDelegate(second.get(), 1, false);
    // second, at priority 1, comes later in the same walk, so it must be skipped once first
    // removes it.
    first->onBegan = [&] { m_dispatcher->removeDelegate(second.get()); };
    begin();
    EXPECT_EQ((Journal{"first began"}), m_journal);
    EXPECT_FALSE(m_dispatcher->isRegistered(second.get()));
}

TEST_F(TouchDispatcherTest, ADelegateMayRemoveItselfAndGoWhileItIsCalled)
{
    // Created with new so the test can drop its reference and leave the dispatcher as sole owner.
    auto* self = new RecordingDelegate("self", &m_journal, true);
    auto after = RecordingDelegate::make("after", &m_journal, true);
    m_dispatcher->addTargetedDelegate(self, 0, false);
    m_dispatcher->addTargetedDelegate(after.get(), 1, false);
    self->release(); // the dispatcher holds the only reference now
    // The delegate removes itself from inside its own ccTouchEnded, and the walk must still go on
    // to after.
    self->onEnded = [this, self] { m_dispatcher->removeDelegate(self); };
    begin();
    end(); // frees `self` once the dispatch is over; ASan watches the rest of the walk
    // after still hears the end, though self removed itself just before it in the walk.
    EXPECT_EQ((Journal{"self began", "after began", "self ended", "after ended"}), m_journal);
    m_journal.clear();
    begin();
    EXPECT_EQ((Journal{"after began"}), m_journal);
}

TEST_F(TouchDispatcherTest, ADelegateAddedDuringDispatchStartsWithTheNextTouch)
{
    auto first = RecordingDelegate::make("first", &m_journal, false);
    auto added = RecordingDelegate::make("added", &m_journal, false);
    // first declines, so the touch passes on, but the delegate added at priority 10 must wait for
    // the next touch.
    first->onBegan = [&] { m_dispatcher->addTargetedDelegate(added.get(), 10, false); };
    m_dispatcher->addTargetedDelegate(first.get(), 0, false);
    begin();
    EXPECT_EQ((Journal{"first began"}), m_journal);
    first->onBegan = nullptr;
    begin();
    // On the second touch both are called, first at 0 before added at 10.
    EXPECT_EQ((Journal{"first began", "first began", "added began"}), m_journal);
}

TEST_F(TouchDispatcherTest, RemoveAllAndDispatchSwitch)
{
    auto one = RecordingDelegate::make("one", &m_journal, true);
    m_dispatcher->addTargetedDelegate(one.get(), 0, true);
    // While dispatching is off, touches reach no one.
    m_dispatcher->setDispatchEvents(false);
    begin();
    EXPECT_TRUE(m_journal.empty());
    m_dispatcher->setDispatchEvents(true);
    m_dispatcher->removeAllDelegates();
    begin();
    EXPECT_TRUE(m_journal.empty());
    // A count of 1 is the test's RefPtr alone, since make left exactly one reference.
    EXPECT_EQ(1u, one->retainCount()); // the dispatcher let go of it
}

TEST_F(TouchDispatcherTest, SetPriorityMovesADelegate)
{
    auto a = RecordingDelegate::make("a", &m_journal, false);
    auto b = RecordingDelegate::make("b", &m_journal, false);
    m_dispatcher->addTargetedDelegate(a.get(), 0, false);
    m_dispatcher->addTargetedDelegate(b.get(), 1, false);
    // Moving a from 0 to 2 puts it after b at 1.
    m_dispatcher->setPriority(2, a.get());
    begin();
    EXPECT_EQ((Journal{"b began", "a began"}), m_journal);
}

// GL y is the window height minus view y, so view (100, 40) becomes (100, height − 40). After the
// second setTouchInfo the previous location is the first one, and the delta is (10, −10), because
// view y grows downward. The start location stays at the first point.
TEST_F(InputTest, TouchLocationsInViewAndInGLCoordinates)
{
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    RefPtr<CCTouch> touch(new CCTouch());
    touch->release();
    touch->setTouchInfo(3, 100, 40);
    EXPECT_EQ(3, touch->getID());
    EXPECT_EQ(CCPoint(100, 40), touch->getLocationInView());
    EXPECT_EQ(CCPoint(100, 40), touch->getPreviousLocationInView());
    EXPECT_EQ(CCPoint(100, win.height - 40), touch->getLocation());
    touch->setTouchInfo(3, 110, 50);
    EXPECT_EQ(CCPoint(100, 40), touch->getPreviousLocationInView());
    EXPECT_EQ(CCPoint(100, win.height - 40), touch->getPreviousLocation());
    EXPECT_EQ(CCPoint(110, win.height - 50), touch->getLocation());
    EXPECT_EQ(CCPoint(10, -10), touch->getDelta());
    EXPECT_EQ(CCPoint(100, 40), touch->getStartLocationInView());
}

TEST_F(TouchDispatcherTest, RemovingAndMovingDelegatesOfOnePriorityKeepsTheOthersInOrder)
{
    std::vector<RefPtr<RecordingDelegate>> delegates;
    for (int i = 0; i < 6; ++i) {
        delegates.push_back(RecordingDelegate::make(std::to_string(i), &m_journal, true));
        // Priorities alternate: 0, 2 and 4 get 0, while 1, 3 and 5 get 1.
        m_dispatcher->addTargetedDelegate(delegates.back().get(), i % 2, false);
    }
    m_dispatcher->removeDelegate(delegates[2].get());
    m_dispatcher->removeDelegate(delegates[3].get());
    m_dispatcher->setPriority(0, delegates[0].get()); // after the others of priority 0
    m_dispatcher->addTargetedDelegate(delegates[2].get(), 1, false);
    EXPECT_FALSE(m_dispatcher->isRegistered(delegates[3].get()));
    EXPECT_TRUE(m_dispatcher->isRegistered(delegates[2].get()));
    begin();
    // After removing 2 and 3, priority 0 holds 0 then 4, and setting 0 again moves 0 behind 4. 2
    // is re-added at priority 1 after 1 and 5. None swallow, so all five are heard in that order.
    EXPECT_EQ((Journal{"4 began", "0 began", "1 began", "5 began", "2 began"}), m_journal);
}
