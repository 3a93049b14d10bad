#pragma once

// Tests that drive a finger through the director's touch dispatcher, as the
// window layer does: one touch, in a set of its own, for one phase. Where
// the touch stands and when a new finger comes are the caller's to say.
#include "engine/base/RefPtr.h"
#include "engine/input/CCSet.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"

namespace testing_support {

// The touch down, dragged, up or cancelled, to whoever hears touches.
inline void dispatchTouch(engine::ccTouchType type, engine::CCTouch* touch)
{
    engine::RefPtr<engine::CCSet> set(engine::CCSet::create());
    set->addObject(touch);
    engine::CCTouchDispatcher* touches = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    switch (type) {
    case engine::CCTOUCHBEGAN: touches->touchesBegan(set.get(), nullptr); break;
    case engine::CCTOUCHMOVED: touches->touchesMoved(set.get(), nullptr); break;
    case engine::CCTOUCHENDED: touches->touchesEnded(set.get(), nullptr); break;
    case engine::CCTOUCHCANCELLED: touches->touchesCancelled(set.get(), nullptr); break;
    }
}

} // namespace testing_support
