#pragma once

#include "engine/base/CCObject.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class CCEvent;
class CCSet;
class CCTouch;
class CCTouchDelegate;

enum ccTouchType { CCTOUCHBEGAN, CCTOUCHMOVED, CCTOUCHENDED, CCTOUCHCANCELLED };

// Hands touches to delegates on the main thread: first the targeted
// delegates, by priority (lower value first, equal priorities in the order
// they were added), one touch at a time; a delegate that claims a touch
// and swallows takes it away from every later delegate. Then the standard
// delegates, by priority, get the touches that are left.
//
// Delegates may add or remove delegates (themselves included) while a touch
// is being delivered: a removed delegate hears nothing more, an added one
// starts with the next touch. A delegate that is a CCObject is retained
// while it is registered.
class CCTouchDispatcher : public CCObject {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;

    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();
    // Moves a registered delegate to another priority (after the others of that priority).
    void setPriority(int priority, CCTouchDelegate* delegate);
    bool isRegistered(const CCTouchDelegate* delegate) const;

    bool isDispatchEvents() const { return m_dispatchEvents; }
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }

    void touchesBegan(CCSet* touches, CCEvent* event);
    void touchesMoved(CCSet* touches, CCEvent* event);
    void touchesEnded(CCSet* touches, CCEvent* event);
    void touchesCancelled(CCSet* touches, CCEvent* event);

private:
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;

    void touches(CCSet* touches, CCEvent* event, ccTouchType type);
    // True when the handler has (or just took) the touch.
    bool dispatchTargeted(Handler& handler, CCTouch* touch, CCEvent* event, ccTouchType type);
    void insert(std::vector<HandlerPtr>& list, HandlerPtr handler);
    HandlerPtr take(const CCTouchDelegate* delegate);

    std::vector<HandlerPtr> m_targeted;
    std::vector<HandlerPtr> m_standard;
    std::unordered_map<const CCTouchDelegate*, const Handler*> m_registered; // both lists
    unsigned long long m_arrivals = 0;
    bool m_dispatchEvents = true;
};

} // namespace engine
