/*
 * An autoreleased node that also serves as an animation handle, reporting a fixed outer z order of
 * 42 and counting each start call.
 */
#pragma once
// A stand-in animation player: counts its starts.

#include "engine/scene/CCNode.h"
#include "objects/QZPAnimationHandle.h"

class FakeAnimation : public engine::CCNode, public QZPAnimationHandle {
public:
    static FakeAnimation* create()
    {
        auto* a = new FakeAnimation();
        a->autorelease();
        return a;
    }
    void start() override { ++starts; }
    int outerZOrder() const override { return 42; }
    int starts = 0;
};
