#pragma once
// An area that turns quick strokes into the four swipe actions (13 left,
// 14 right, 15 up, 16 down) for the input subscribers, with this control as
// sender (its user object is its model). A stroke counts when it goes more
// than 30 points along an axis within half a second; x is tested first, and
// one stroke gives at most one swipe. A targeted touch delegate that swallows
// what it claims, heard only while in the running scene; a stroke ends when
// the control leaves it or its screen's input.

#include "engine/input/CCTouchDelegate.h"
#include "engine/scene/CCNode.h"

#include <cstdint>

class QZModelObjectSwipeControl;

class QZPObjectSwipeControl : public engine::CCNode, public engine::CCTouchDelegate {
public:
    static QZPObjectSwipeControl* create(QZModelObjectSwipeControl* model);

    void setModel(QZModelObjectSwipeControl* model);
    // Kinds 1 to 4: left, right, up, down; others fire nothing. Ends the stroke.
    void fireSwipe(int kind);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onEnter() override;
    void onExit() override;

    bool isTracking() const { return m_tracking; }

private:
    QZPObjectSwipeControl() = default;
    void endStroke();

    QZModelObjectSwipeControl* m_model = nullptr; // not retained: the user object holds it
    // A flag, not a zero start point, tells a stroke is tracked: a stroke
    // may begin at the origin of the view.
    bool m_tracking = false;
    engine::CCPoint m_startPoint{0, 0}; // view coordinates
    int64_t m_startTime = 0;            // clock ticks of 100 ns
};
