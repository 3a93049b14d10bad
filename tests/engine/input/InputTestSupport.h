/*
 * Shared fixture and recording touch delegate for the input tests. InputTest purges the input
 * services, the director and the autorelease pool after each test, so singleton state does not
 * reach the next test. RecordingDelegate appends "name event" lines to a vector owned by the test,
 * and comparing that vector shows the exact order in which a dispatcher called its delegates. Its
 * claims flag is the answer given from ccTouchBegan. The optional onBegan and onEnded hooks let a
 * test add or remove delegates in the middle of a dispatch.
 */
#pragma once

#include "engine/base/Base.h"
#include "engine/input/CCSet.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/input/InputServices.h"
#include "engine/platform/CCDirector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace input_test {

class InputTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Derived fixtures that override TearDown must still call this.
        engine::InputServices::purge();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // One touch at a view point, in a set of its own.
    static engine::RefPtr<engine::CCSet> touchAt(engine::CCTouch* touch, int id, float x, float y)
    {
        // The same CCTouch is reused by successive calls, so its previous location becomes the
        // last one set.
        touch->setTouchInfo(id, x, y);
        // Callers pass .get() straight into a dispatcher call, so the returned RefPtr keeps the
        // set alive for that whole statement.
        engine::RefPtr<engine::CCSet> set(engine::CCSet::create());
        set->addObject(touch);
        return set;
    }
};

// A touch delegate that writes what it hears into a shared journal.
class RecordingDelegate : public engine::CCObject, public engine::CCTouchDelegate {
public:
    // The journal is not owned and must outlive the delegate.
    RecordingDelegate(std::string name, std::vector<std::string>* journal, bool claims)
        : m_name(std::move(name)), m_journal(journal), m_claims(claims)
    {
    }

    static engine::RefPtr<RecordingDelegate> make(const std::string& name, std::vector<std::string>* journal,
                                                  bool claims)
    {
        // new gives one reference and the RefPtr takes a second. Releasing the first leaves the
        // returned RefPtr as the only owner, which the retainCount check in TouchDispatcherTest
        // relies on.
        engine::RefPtr<RecordingDelegate> d(new RecordingDelegate(name, journal, claims));
        d->release();
        return d;
    }

    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        note("began");
        // The hook runs before the answer is returned, so whatever it does lands in the middle of
        // dispatching this very touch.
        if (onBegan) onBegan();
        return m_claims;
    }
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override { note("moved"); }
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override
    {
        note("ended");
        if (onEnded) onEnded();
    }
    void ccTouchCancelled(engine::CCTouch*, engine::CCEvent*) override { note("cancelled"); }
    void ccTouchesBegan(engine::CCSet* touches, engine::CCEvent*) override { noteSet("touchesBegan", touches); }
    void ccTouchesMoved(engine::CCSet* touches, engine::CCEvent*) override { noteSet("touchesMoved", touches); }
    void ccTouchesEnded(engine::CCSet* touches, engine::CCEvent*) override { noteSet("touchesEnded", touches); }

    std::function<void()> onBegan;
    std::function<void()> onEnded;

private:
    void note(const char* what) { m_journal->push_back(m_name + " " + what); }
    void noteSet(const char* what, engine::CCSet* touches)
    {
        // The suffix is the number of touches in the set, such as " x1" for one.
        m_journal->push_back(m_name + " " + what + " x" + std::to_string(touches->count()));
    }

    std::string m_name;
    std::vector<std::string>* m_journal;
    bool m_claims;
};

} // namespace input_test
