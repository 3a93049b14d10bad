/*
 * Tests the director's keypad dispatcher and accelerometer. KeypadRecorder writes every key
 * callback into a journal. The tests expect each event to reach every registered delegate in the
 * order of adding, a delegate added twice to be registered once, and a delegate removed by another
 * during delivery to be skipped. TiltRecorder keeps the x of each reading, to show the
 * accelerometer reports only values passed to update and only to its current delegate.
 */
#include "InputTestSupport.h"

#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDelegate.h"
#include "engine/input/CCKeypadDispatcher.h"

using namespace engine;
using input_test::InputTest;
using Journal = std::vector<std::string>;

namespace {

// Journal lines are "name back", "name menu", or "name down" or "name up" followed by the key code
// as a number.
class KeypadRecorder : public CCObject, public CCKeypadDelegate {
public:
    KeypadRecorder(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}
    void keyBackClicked() override
    {
        m_journal->push_back(m_name + " back");
        if (onBack) onBack();
    }
    void keyMenuClicked() override { m_journal->push_back(m_name + " menu"); }
    void onKeyDown(int code) override { m_journal->push_back(m_name + " down " + std::to_string(code)); }
    void onKeyUp(int code) override { m_journal->push_back(m_name + " up " + std::to_string(code)); }
    std::function<void()> onBack;

private:
    std::string m_name;
    Journal* m_journal;
};

class TiltRecorder : public CCAccelerometerDelegate {
public:
    // Only x is kept, which is enough to tell the readings apart.
    void didAccelerate(CCAcceleration* a) override { readings.push_back(a->x); }
    std::vector<double> readings;
};

} // namespace

TEST_F(InputTest, KeypadEventsReachEveryDelegateInOrder)
{
    Journal journal;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    RefPtr<KeypadRecorder> hub(new KeypadRecorder("hub", &journal));
    RefPtr<KeypadRecorder> field(new KeypadRecorder("field", &journal));
    // Drops the creation references so the RefPtrs are the test's owners.
    hub->release();
    field->release();
    dispatcher->addDelegate(hub.get());
    dispatcher->addDelegate(field.get());
    // The order below stays hub then field, with hub heard once per event.
    dispatcher->addDelegate(hub.get()); // once only
    // With delegates registered, the dispatch reports true. The later test expects false once none
    // are left.
    EXPECT_TRUE(dispatcher->dispatchKeypadMSG(kTypeBackClicked));
    dispatcher->dispatchKeypadMSG(kTypeMenuClicked);
    dispatcher->dispatchKeyDown(kCCKeyCodeDpadLeft);
    dispatcher->dispatchKeyUp(kCCKeyCodeButtonB);
    // Every delegate hears one event before the next event is dispatched.
    EXPECT_EQ((Journal{"hub back", "field back", "hub menu", "field menu", "hub down 21", "field down 21",
                       "hub up 97", "field up 97"}),
              journal);
}

TEST_F(InputTest, AKeypadDelegateMayRemoveAnotherOneWhileTheEventIsDelivered)
{
    Journal journal;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    auto* first = new KeypadRecorder("first", &journal);
    auto* second = new KeypadRecorder("second", &journal);
    dispatcher->addDelegate(first);
    dispatcher->addDelegate(second);
    second->release(); // only the dispatcher keeps it
    // The lambda keeps a raw pointer, and removing the delegate can free it, because only the
    // dispatcher held it. The journal must then show that second was not called for the same
    // event.
    first->onBack = [dispatcher, second] { dispatcher->removeDelegate(second); };
    dispatcher->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ((Journal{"first back"}), journal);
    dispatcher->removeDelegate(first);
    // first was kept only by its creation reference, which is dropped once the dispatcher has let
    // go.
    first->release();
    EXPECT_FALSE(dispatcher->dispatchKeyDown(4)); // nobody left
}

TEST_F(InputTest, TheAccelerometerDeliversOnlyWhatItIsGivenAndOnlyToItsDelegate)
{
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    TiltRecorder tilt;
    accelerometer->setDelegate(&tilt);
    CCDirector::sharedDirector()->mainLoop(1.0f / 60); // frames alone bring no reading: there is no sensor
    EXPECT_TRUE(tilt.readings.empty());
    // The first argument comes back as the recorded x.
    accelerometer->update(0.25, 0, -1, 1.0);
    accelerometer->setDelegate(nullptr);
    // With the delegate cleared, this reading reaches no one, so only 0.25 is recorded.
    accelerometer->update(0.5, 0, -1, 2.0);
    EXPECT_EQ((std::vector<double>{0.25}), tilt.readings);
}
