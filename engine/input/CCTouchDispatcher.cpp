/*
 * Keeps targeted and standard delegates in two lists sorted by priority and then arrival, plus a
 * map from delegate to Handler for lookup and duplicate checks. Each event walks copies of both
 * lists. A touch goes to the targeted handlers in order until a swallowing one takes it, and the
 * touches no one swallowed go as one set to each standard handler. A Handler remembers which
 * touches its delegate claimed at began, so moved, ended and cancelled reach only that delegate.
 * Removal takes the handler out of its list and sets its removed flag, which a walk in progress
 * checks.
 */
#include "engine/input/CCTouchDispatcher.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CCEvent.h"
#include "engine/input/CCSet.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDelegate.h"

#include <algorithm>

namespace engine {

namespace {
// Takes over the one reference of a new object.
template <class T> RefPtr<T> adopt(T* object)
{
    // The RefPtr adds a reference and the release drops the creation reference, leaving the holder
    // with exactly one; object must not be null.
    RefPtr<T> holder(object);
    object->release();
    return holder;
}
} // namespace

struct CCTouchDispatcher::Handler {
    Handler(CCTouchDelegate* d, int p, bool targeted, bool swallow)
        : delegate(d), object(dynamic_cast<CCObject*>(d)), priority(p), isTargeted(targeted), swallows(swallow)
    {
        safeRetain(object);
    }
    ~Handler() { safeRelease(object); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    CCTouchDelegate* delegate;
    CCObject* object; // the delegate's reference count, when it has one
    int priority;
    bool isTargeted;
    bool swallows;
    bool removed = false;
    unsigned long long arrival = 0; // orders handlers of the same priority
    // The touches this delegate claimed at began, retained until they end or are cancelled.
    RefPtr<CCSet> claimed = adopt(new CCSet());
};

CCTouchDispatcher::CCTouchDispatcher() = default;

CCTouchDispatcher::~CCTouchDispatcher() { removeAllDelegates(); }

void CCTouchDispatcher::insert(std::vector<HandlerPtr>& list, HandlerPtr handler)
{
    // The map holds a raw pointer; the list entry inserted below keeps the handler alive.
    m_registered[handler->delegate] = handler.get();
    handler->arrival = m_arrivals++;
    // upper_bound places the new handler after every handler of equal priority, so [-1, 0, 0, 5]
    // takes a new 0 at index 3 and lower values come first.
    auto at = std::upper_bound(list.begin(), list.end(), handler->priority,
                               [](int priority, const HandlerPtr& h) { return priority < h->priority; });
    list.insert(at, std::move(handler));
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority)
{
    if (!delegate) return;
    // The map covers both lists, so a delegate can be registered only once, targeted or standard.
    if (isRegistered(delegate)) {
        debugLog("[CCTouchDispatcher] - delegate already registered");
        return;
    }
    insert(m_standard, std::make_shared<Handler>(delegate, priority, false, false));
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (!delegate) return;
    if (isRegistered(delegate)) {
        debugLog("[CCTouchDispatcher] - delegate already registered");
        return;
    }
    insert(m_targeted, std::make_shared<Handler>(delegate, priority, true, swallowsTouches));
}

CCTouchDispatcher::HandlerPtr CCTouchDispatcher::take(const CCTouchDelegate* delegate)
{
    // The map entry is erased even if the search below fails.
    const auto registered = m_registered.find(delegate);
    if (registered == m_registered.end()) return nullptr;
    const Handler* wanted = registered->second;
    m_registered.erase(registered);
    std::vector<HandlerPtr>& list = wanted->isTargeted ? m_targeted : m_standard;
    // Sorted by priority, then by the order of arrival.
    const auto before = [](const HandlerPtr& h, const Handler* other) {
        return h->priority != other->priority ? h->priority < other->priority : h->arrival < other->arrival;
    };
    // Priority and arrival together are unique, so a binary search reaches exactly this handler.
    const auto it = std::lower_bound(list.begin(), list.end(), wanted, before);
    if (it == list.end() || it->get() != wanted) return nullptr;
    HandlerPtr handler = *it;
    list.erase(it);
    return handler;
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate)
{
    // A dispatch in progress holds its own copy of the handler; the flag stops it there.
    if (HandlerPtr handler = take(delegate)) handler->removed = true;
}

void CCTouchDispatcher::removeAllDelegates()
{
    // Both lists and the map are emptied before the flags are set, and the handlers release their
    // delegates when the last copy of each goes.
    std::vector<HandlerPtr> all;
    all.swap(m_targeted);
    all.insert(all.end(), m_standard.begin(), m_standard.end());
    m_standard.clear();
    m_registered.clear();
    for (auto& handler : all) handler->removed = true;
}

void CCTouchDispatcher::setPriority(int priority, CCTouchDelegate* delegate)
{
    HandlerPtr handler = take(delegate);
    if (!handler) return;
    // Re-insertion gives a new arrival number, so the handler goes after those already at the new
    // priority.
    handler->priority = priority;
    std::vector<HandlerPtr>& list = handler->isTargeted ? m_targeted : m_standard;
    insert(list, std::move(handler));
}

bool CCTouchDispatcher::isRegistered(const CCTouchDelegate* delegate) const
{
    return m_registered.count(delegate) != 0;
}

void CCTouchDispatcher::touchesBegan(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHBEGAN); }
void CCTouchDispatcher::touchesMoved(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHMOVED); }
void CCTouchDispatcher::touchesEnded(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHENDED); }
void CCTouchDispatcher::touchesCancelled(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHCANCELLED); }

bool CCTouchDispatcher::dispatchTargeted(Handler& handler, CCTouch* touch, CCEvent* event, ccTouchType type)
{
    if (type == CCTOUCHBEGAN) {
        const bool claimed = handler.delegate->ccTouchBegan(touch, event);
        // A delegate that removed itself inside ccTouchBegan does not keep a claim it can no
        // longer be told to end.
        if (claimed && !handler.removed) handler.claimed->addObject(touch);
        return claimed;
    }
    // Moved, ended and cancelled touches that this handler did not claim are not its concern and
    // do not count as taken.
    if (!handler.claimed->containsObject(touch)) return false;
    if (type == CCTOUCHMOVED) {
        handler.delegate->ccTouchMoved(touch, event);
    } else {
        // The claim is dropped before the delegate hears the end, so a touch ends at most once for
        // each handler.
        handler.claimed->removeObject(touch);
        if (type == CCTOUCHENDED)
            handler.delegate->ccTouchEnded(touch, event);
        else
            handler.delegate->ccTouchCancelled(touch, event);
    }
    return true;
}

void CCTouchDispatcher::touches(CCSet* set, CCEvent* event, ccTouchType type)
{
    if (!m_dispatchEvents || !set || set->count() == 0) return;
    RefPtr<CCEvent> ownEvent;
    // A missing event is replaced by a new CCEvent that lives only for this call.
    if (!event) {
        ownEvent = adopt(new CCEvent());
        event = ownEvent.get();
    }
    // Snapshots keep handlers (and their retained delegates) alive for this
    // dispatch even when a delegate unregisters itself or others.
    const std::vector<HandlerPtr> targeted = m_targeted;
    const std::vector<HandlerPtr> standard = m_standard;
    RefPtr<CCSet> touchesCopy = adopt(set->copy()); // keeps the touches alive too
    // passOn starts with every touch, and each swallowed one is removed from it.
    RefPtr<CCSet> passOn = adopt(set->copy());

    for (CCObject* object : *touchesCopy) {
        auto* touch = static_cast<CCTouch*>(object);
        for (const HandlerPtr& handler : targeted) {
            if (handler->removed) continue;
            // A handler that took the touch and swallows stops the later targeted handlers; one
            // that does not swallow lets the touch go on.
            if (dispatchTargeted(*handler, touch, event, type) && handler->swallows) {
                passOn->removeObject(touch);
                break;
            }
        }
    }
    // When every touch was swallowed, standard delegates hear nothing.
    if (passOn->count() == 0) return;
    // Every standard delegate receives the same passOn set.
    for (const HandlerPtr& handler : standard) {
        if (handler->removed) continue;
        CCTouchDelegate* delegate = handler->delegate;
        switch (type) {
        case CCTOUCHBEGAN: delegate->ccTouchesBegan(passOn.get(), event); break;
        case CCTOUCHMOVED: delegate->ccTouchesMoved(passOn.get(), event); break;
        case CCTOUCHENDED: delegate->ccTouchesEnded(passOn.get(), event); break;
        case CCTOUCHCANCELLED: delegate->ccTouchesCancelled(passOn.get(), event); break;
        }
    }
}

} // namespace engine
