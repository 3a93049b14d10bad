/*
 * Runs an on-screen joystick as a targeted touch delegate, registered on enter and removed on
 * exit. A touch that begins inside the control's area claims it, records its start point in view
 * coordinates and holds the input controller in m_pushed. Moves then drive the characters, turned
 * by the model's rotation. Ending or cancelling sends a zero direction and releases the
 * controller.
 */
#include "screens/controls/QZPObjectButtonJoystick.h"

#include "engine/base/Log.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "objects/gameplay/QZPInputController.h"
#include "screens/controls/TouchArea.h"

#include <cmath>

QZPObjectButtonJoystick* QZPObjectButtonJoystick::create(QZModelObjectManipulator* model)
{
    auto* joystick = new QZPObjectButtonJoystick();
    joystick->init();
    joystick->setModel(model);
    joystick->autorelease();
    return joystick;
}

void QZPObjectButtonJoystick::setModel(QZModelObjectManipulator* model)
{
    QZPObjectManipulator::setModel(model);
    if (model) setPosition(model->positionAt(0, 0));
}

engine::CCPoint QZPObjectButtonJoystick::turned(const engine::CCPoint& viewDelta) const
{
    const QZModelObjectManipulator* model = manipulatorModel();
    // Converts the model's rotation from degrees to radians.
    const double a = (model ? model->rotationAt(0, 0) : 0.0f) * 0.017453292;
    const double x = viewDelta.x;
    // View y grows downward; it is flipped so that up is positive before rotating. Example: at
    // 90°, a delta of (10, 0) becomes (0, 10).
    const double y = -viewDelta.y;
    return engine::CCPoint(static_cast<float>(x * std::cos(a) - y * std::sin(a)),
                           static_cast<float>(x * std::sin(a) + y * std::cos(a)));
}

bool QZPObjectButtonJoystick::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    const engine::CCPoint local = convertToNodeSpace(touch->getLocation());
    debugLog("location :%f %f ", local.x, local.y);
    // Returning false leaves the touch to other delegates.
    if (!TouchArea::contains(this, manipulatorModel(), touch)) return false;
    m_startPoint = touch->getLocationInView();
    m_pushed.reset(QZPInputController::shared());
    return true;
}

void QZPObjectButtonJoystick::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    QZPInputController* hub = m_pushed.get();
    // Moves of a touch this joystick did not claim do nothing.
    if (!hub) return;
    const float s = sensitivity();
    const engine::CCPoint location = touch->getLocationInView();
    // The absolute style drives by each move's own step times 0.1. Otherwise the offset from the
    // start point times 0.01 is the direction: dragging 50 to the right with s = 2 gives (1, 0).
    if (absoluteStyle()) {
        const engine::CCPoint previous = touch->getPreviousLocationInView();
        const engine::CCPoint d = turned(engine::CCPoint(location.x - previous.x, location.y - previous.y));
        hub->driveCharacters(d.x * s * 0.1f, d.y * s * 0.1f);
    } else {
        const engine::CCPoint d = turned(engine::CCPoint(location.x - m_startPoint.x, location.y - m_startPoint.y));
        hub->applyDirection(engine::CCPoint(d.x * s * 0.01f, d.y * s * 0.01f));
    }
}

void QZPObjectButtonJoystick::ccTouchEnded(engine::CCTouch*, engine::CCEvent*)
{
    if (m_pushed) m_pushed->applyDirection(engine::CCPoint(0, 0));
    m_pushed.reset();
}

void QZPObjectButtonJoystick::ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event)
{
    ccTouchEnded(touch, event);
}

void QZPObjectButtonJoystick::onEnter()
{
    QZPObjectManipulator::onEnter();
    // Priority 0, and claimed touches are swallowed so controls beneath never see them.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void QZPObjectButtonJoystick::onExit()
{
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Cancelling on exit stops characters that a still-held joystick was steering; ccTouchEnded
    // does not use the null touch.
    ccTouchCancelled(nullptr, nullptr);
    QZPObjectManipulator::onExit();
}
