#pragma once
// What an animation object asks of a part that is a particle effect: its
// emitters start over with the animation and stop with it. The particles
// object implements it.

class QZPAnimationObjectEmitters {
public:
    virtual ~QZPAnimationObjectEmitters() = default;
    virtual void resetEmitters() = 0;
    virtual void stopEmitters() = 0;
};
