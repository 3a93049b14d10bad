/*
 * Feeds the view's SDL mouse events to the touch dispatcher as one touch: a left press makes a
 * CCTouch, motion moves it, a left release or focus loss ends it, and each step converts window
 * pixels to design points and sends a one-touch set. m_touch is the only state, and while it is
 * null, motion and release do nothing.
 */
#include "engine/input/MouseTouchInput.h"

#include "engine/input/CCSet.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/window/CCEGLView.h"

#include <SDL2/SDL.h>

namespace engine {

MouseTouchInput::MouseTouchInput(CCEGLView* view) : m_view(view)
{
    // The lambda captures this, so the destructor removes the listener before anything else.
    if (m_view) m_listenerId = m_view->addEventListener([this](const SDL_Event& event) { handleEvent(event); });
}

MouseTouchInput::~MouseTouchInput()
{
    if (m_view) m_view->removeEventListener(m_listenerId);
    // A touch still down is delivered as cancelled, so delegates that claimed it see it end.
    cancel();
}

void MouseTouchInput::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) press(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        drag(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) release(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancel();
        break;
    default:
        break;
    }
}

void MouseTouchInput::place(float x, float y)
{
    // Without a view, window pixels pass through unchanged as design points.
    const CCPoint point = m_view ? m_view->convertWindowPointToDesign(x, y) : CCPoint(x, y);
    m_touch->setTouchInfo(0, point.x, point.y);
}

void MouseTouchInput::press(float x, float y)
{
    if (m_touch) cancel(); // a second press without a release: end the first touch cleanly
    // A refused press leaves m_touch null, so the following drags and release return early.
    if (m_takesPresses && !m_takesPresses()) return;
    m_touch.reset(new CCTouch());
    m_touch->release(); // the holder keeps the one reference
    place(x, y);
    dispatch(Phase::Began);
}

void MouseTouchInput::drag(float x, float y)
{
    if (!m_touch) return;
    place(x, y);
    dispatch(Phase::Moved);
}

void MouseTouchInput::release(float x, float y)
{
    if (!m_touch) return;
    place(x, y);
    dispatch(Phase::Ended);
    m_touch.reset();
}

void MouseTouchInput::cancel()
{
    if (!m_touch) return;
    dispatch(Phase::Cancelled);
    m_touch.reset();
}

void MouseTouchInput::dispatch(Phase phase)
{
    // The local reference keeps this touch alive through every delegate call even when one of them
    // resets m_touch.
    RefPtr<CCTouch> touch = m_touch; // a delegate may start another press
    RefPtr<CCSet> set(CCSet::create());
    set->addObject(touch.get());
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    switch (phase) {
    case Phase::Began: dispatcher->touchesBegan(set.get(), nullptr); break;
    case Phase::Moved: dispatcher->touchesMoved(set.get(), nullptr); break;
    case Phase::Ended: dispatcher->touchesEnded(set.get(), nullptr); break;
    case Phase::Cancelled: dispatcher->touchesCancelled(set.get(), nullptr); break;
    }
}

} // namespace engine
