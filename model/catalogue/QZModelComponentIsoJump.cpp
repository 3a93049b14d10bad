/*
 * Describes a jump as registered attributes: velocity and gravity as points, speed, timing and
 * count as floats, three flags, a selectable trigger event, its own collision shape, a jump
 * animation, a ground animation and two sounds. Each getter reads one attribute. image() supplies
 * the jump animation's sprite as the component's picture. refreshOptions rebuilds the trigger list
 * from the current control events and keeps the chosen key.
 */
#include "model/catalogue/QZModelComponentIsoJump.h"

#include "model/catalogue/QZModelPolygon.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeShape.h"
#include "model/framework/QZPAttributeSound.h"

using engine::CCPoint;

QZModelComponentIsoJump::QZModelComponentIsoJump() : QZModelComponent("QZModelComponentIsoJump")
{
    // The default velocity (0, 50) and gravity (0, 100) both act along y only.
    m_jumpVelocity = addAttributeOf<QZPAttributePoint>("Jump Velocity", kQZPAttributePoint);
    m_jumpVelocity->setValueAndDefault(CCPoint(0, 50));
    m_jumpGravity = addAttributeOf<QZPAttributePoint>("Jump Gravity", kQZPAttributePoint);
    m_jumpGravity->setValueAndDefault(CCPoint(0, 100));
    m_jumpSpeed = addAttributeOf<QZPAttributeFloat>("Jump Speed", kQZPAttributeFloat);
    m_jumpSpeed->setValueAndDefault(1);
    // The defaults are speed 1, duration 0.75, timeout 0.25 and a count of 1.
    m_jumpDuration = addAttributeOf<QZPAttributeFloat>("Jump Duration", kQZPAttributeFloat);
    m_jumpDuration->setValueAndDefault(0.75f);
    m_jumpTimeout = addAttributeOf<QZPAttributeFloat>("Jump Timeout", kQZPAttributeFloat);
    m_jumpTimeout->setValueAndDefault(0.25f);
    m_jumpCount = addAttributeOf<QZPAttributeFloat>("Jump Count", kQZPAttributeFloat);
    m_jumpCount->setValueAndDefault(1);
    m_continuousJump = addAttributeOf<QZPAttributeBoolean>("Continuous Jump", kQZPAttributeBoolean);
    m_activateOnRelease = addAttributeOf<QZPAttributeBoolean>("Activate On Release", kQZPAttributeBoolean);
    // The constructor lists only None and Button. refreshOptions later adds None and the control
    // events.
    m_event = addAttributeOf<QZPAttributeEnum>("Event", kQZPAttributeEnum);
    m_event->addItem("None", "kEventNone");
    m_event->addItem("Button", "kEventButton");
    m_syncronizeAnimation = addAttributeOf<QZPAttributeBoolean>("Syncronize Animation", kQZPAttributeBoolean);
    // createShape is called in each constructor, so every new component gets its own shape.
    m_collisionShape = addAttributeOf<QZPAttributeShape>("Collision Shape", kQZPAttributeShape);
    m_collisionShape->setShape(QZPAttributeShape::createShape(1));
    m_animation = addAttributeOf<QZPAttributeAnimation>("Animation", kQZPAttributeAnimation);
    m_ground = addAttributeOf<QZPAttributeAnimation>("Ground", kQZPAttributeAnimation);
    m_jumpSound = addAttributeOf<QZPAttributeSound>("Jump Sound", kQZPAttributeSound);
    m_doubleJumpSound = addAttributeOf<QZPAttributeSound>("Double Jump Sound", kQZPAttributeSound);
}

// Returns the sprite of the Animation attribute, not of Ground, so the jump's own animation is the
// image shown for the component.
QZModel* QZModelComponentIsoJump::image() const
{
    return m_animation->sprite();
}

void QZModelComponentIsoJump::refreshOptions()
{
    // The selected key is copied before the value is cleared, so it can be set back once the items
    // are added. For example, kEventButton stays selected if the control events still list that
    // key.
    const std::string selected = m_event->value();
    m_event->setValue(std::string());
    m_event->addItem("None", "kEventNone");
    // controlEventItems yields key and label pairs, while addItem takes the label first, which is
    // why the order is swapped.
    for (const auto& [key, label] : controlEventItems()) m_event->addItem(label, key);
    m_event->setValue(selected);
}

CCPoint QZModelComponentIsoJump::jumpVelocity() const { return m_jumpVelocity->value(); }
CCPoint QZModelComponentIsoJump::jumpGravity() const { return m_jumpGravity->value(); }
float QZModelComponentIsoJump::jumpSpeed() const { return m_jumpSpeed->value(); }
float QZModelComponentIsoJump::jumpDuration() const { return m_jumpDuration->value(); }
float QZModelComponentIsoJump::jumpTimeout() const { return m_jumpTimeout->value(); }
// The count is held in a float attribute and is returned as a float.
float QZModelComponentIsoJump::jumpCount() const { return m_jumpCount->value(); }
bool QZModelComponentIsoJump::continuousJump() const { return m_continuousJump->value(); }
bool QZModelComponentIsoJump::activateOnRelease() const { return m_activateOnRelease->value(); }
std::string QZModelComponentIsoJump::event() const { return m_event->value(); }
bool QZModelComponentIsoJump::syncronizeAnimation() const { return m_syncronizeAnimation->value(); }
// These getters return the shape, animation or sound model that each attribute references when
// called.
QZModel* QZModelComponentIsoJump::collisionShape() const { return m_collisionShape->shape(); }
QZModel* QZModelComponentIsoJump::animation() const { return m_animation->animation(); }
QZModel* QZModelComponentIsoJump::groundAnimation() const { return m_ground->animation(); }
QZModel* QZModelComponentIsoJump::jumpSound() const { return m_jumpSound->sound(); }
QZModel* QZModelComponentIsoJump::doubleJumpSound() const { return m_doubleJumpSound->sound(); }
