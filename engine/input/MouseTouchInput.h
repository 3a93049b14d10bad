#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"

union SDL_Event;

namespace engine {

class CCEGLView;

// Turns the mouse into the one touch of this platform: the left button
// goes down, drags and goes up as touch 0, in design points, through the
// director's touch dispatcher. Losing the window's focus while the button
// is down cancels the touch. Installs itself as a listener of the view for
// as long as it lives.
class MouseTouchInput {
public:
    explicit MouseTouchInput(CCEGLView* view);
    ~MouseTouchInput();
    MouseTouchInput(const MouseTouchInput&) = delete;
    MouseTouchInput& operator=(const MouseTouchInput&) = delete;

    void handleEvent(const SDL_Event& event);
    // While `takesPresses` answers false, a press begins no touch (nor do its
    // drags and release reach anything); none set: every press does.
    void setPressFilter(std::function<bool()> takesPresses) { m_takesPresses = std::move(takesPresses); }

    // Window pixels, origin at the top-left.
    void press(float x, float y);
    void drag(float x, float y);
    void release(float x, float y);
    void cancel();
    bool isTouching() const { return static_cast<bool>(m_touch); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(Phase phase);
    void place(float x, float y);

    CCEGLView* m_view;
    int m_listenerId = 0;
    RefPtr<CCTouch> m_touch; // the touch in progress, if any
    std::function<bool()> m_takesPresses;
};

} // namespace engine
