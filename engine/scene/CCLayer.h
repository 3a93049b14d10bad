#pragma once

#include "engine/input/CCAccelerometerDelegate.h"
#include "engine/input/CCKeypadDelegate.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/scene/CCNode.h"

namespace engine {

enum {
    kCCTouchesAllAtOnce, // standard delegate: sets of touches
    kCCTouchesOneByOne,  // targeted delegate: one touch at a time, swallowing what it claims
};

// A node that fills the window and can receive touches, keypad and tilt
// events. Its position names its lower-left corner whatever its anchor
// point. Registrations are made in onEnter and removed in onExit, so a
// layer off the scene hears nothing.
class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    ~CCLayer() override;

    static CCLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    // The layer's scene is on its way out but still drawn (the next one waits
    // for its pictures): it hears no more touches, as once it has left (a
    // touch it follows reaches it no more). onExit does the rest.
    virtual void stopTouches();

    // Called when touches are enabled while running (and in onEnter): a
    // standard delegate of priority 0 in the all-at-once mode, otherwise a
    // targeted, swallowing delegate of the touch priority.
    virtual void registerWithTouchDispatcher();

    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    int getTouchMode() const { return m_touchMode; }
    void setTouchMode(int mode);
    int getTouchPriority() const { return m_touchPriority; }
    void setTouchPriority(int priority);

    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    void setAccelerometerInterval(double interval);

    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);

    void didAccelerate(CCAcceleration* /*acceleration*/) override {}

private:
    void unregisterFromTouchDispatcher();

    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keypadEnabled = false;
    int m_touchMode = kCCTouchesAllAtOnce;
    int m_touchPriority = 0;
};

} // namespace engine
