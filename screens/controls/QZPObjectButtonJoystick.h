#pragma once
// The on-screen joystick. Dragging from inside its area steers the
// characters through the input hub: relative style by the offset from where
// the touch began (a direction), absolute style by each move (a drive).
// Releasing stops, and so does the joystick leaving the running scene or its
// screen's input while held (the push ends on the hub it was given to). The
// drag is turned by the model's rotation. A targeted touch delegate that
// swallows what it claims, heard only while in the running scene.

#include "engine/base/RefPtr.h"
#include "engine/input/CCTouchDelegate.h"
#include "screens/controls/QZPObjectManipulator.h"

class QZPInputController;

class QZPObjectButtonJoystick : public QZPObjectManipulator, public engine::CCTouchDelegate {
public:
    static QZPObjectButtonJoystick* create(QZModelObjectManipulator* model);

    void setModel(QZModelObjectManipulator* model) override;

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onEnter() override;
    void onExit() override;

private:
    QZPObjectButtonJoystick() = default;
    // A view-coordinate drag (y down) as a game direction (y up), turned by the model's rotation.
    engine::CCPoint turned(const engine::CCPoint& viewDelta) const;

    engine::CCPoint m_startPoint{0, 0}; // view coordinates
    engine::RefPtr<QZPInputController> m_pushed; // the hub a held touch steers, or null
};
