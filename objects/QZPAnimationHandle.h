#pragma once
// What runtime objects ask of the animation players they hold as state and
// overlay animations (the animation object implements it).
class QZPAnimationHandle {
public:
    virtual ~QZPAnimationHandle() = default;
    // Plays the timeline from its start.
    virtual void start() = 0;
    // The z order of the outermost game object that holds the animation.
    virtual int outerZOrder() const = 0;
};
