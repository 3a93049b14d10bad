#pragma once

namespace engine {

class CCEvent;
class CCSet;
class CCTouch;

// Receives touches from the touch dispatcher. A targeted delegate gets one
// touch at a time and claims it by answering true from ccTouchBegan; only
// claimed touches are followed by moved, ended or cancelled. A standard
// delegate gets the set of touches that no swallowing delegate took.
class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;

    virtual bool ccTouchBegan(CCTouch* /*touch*/, CCEvent* /*event*/) { return false; }
    virtual void ccTouchMoved(CCTouch* /*touch*/, CCEvent* /*event*/) {}
    virtual void ccTouchEnded(CCTouch* /*touch*/, CCEvent* /*event*/) {}
    virtual void ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/) {}

    virtual void ccTouchesBegan(CCSet* /*touches*/, CCEvent* /*event*/) {}
    virtual void ccTouchesMoved(CCSet* /*touches*/, CCEvent* /*event*/) {}
    virtual void ccTouchesEnded(CCSet* /*touches*/, CCEvent* /*event*/) {}
    virtual void ccTouchesCancelled(CCSet* /*touches*/, CCEvent* /*event*/) {}
};

using CCTargetedTouchDelegate = CCTouchDelegate;
using CCStandardTouchDelegate = CCTouchDelegate;

} // namespace engine
