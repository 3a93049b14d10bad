/*
 * Builds a character's gameplay override settings as named attributes, each with its starting
 * value also set as its default. For projects of major version 1 it then swaps in other defaults.
 * The getters only pass the attribute values through.
 */
#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"

#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

using engine::CCPoint;

namespace {

// Each of the three helpers adds an attribute of the given name and type and makes the given value
// both its current value and its default.
QZPAttributePoint* point(QZModel* m, const char* name, CCPoint value)
{
    auto* a = m->addAttributeOf<QZPAttributePoint>(name, kQZPAttributePoint);
    a->setValueAndDefault(value);
    return a;
}

QZPAttributeFloat* number(QZModel* m, const char* name, float value)
{
    auto* a = m->addAttributeOf<QZPAttributeFloat>(name, kQZPAttributeFloat);
    a->setValueAndDefault(value);
    return a;
}

QZPAttributeBoolean* flag(QZModel* m, const char* name, bool value)
{
    auto* a = m->addAttributeOf<QZPAttributeBoolean>(name, kQZPAttributeBoolean);
    a->setValueAndDefault(value);
    return a;
}

} // namespace

QZModelComponentCharacterGameplaySettings::QZModelComponentCharacterGameplaySettings()
    : QZModelComponent("QZModelComponentCharacterGameplaySettings")
{
    m_maxSpeed = point(this, "Max Speed", CCPoint(27, 0));
    m_bounceForce = point(this, "Bounce Force", CCPoint(0, 50));
    m_jumpForce = point(this, "Jump Force", CCPoint(0, 0));
    m_jumpTimeout = number(this, "Jump Timeout", 0.25f);
    m_jumpCounter = number(this, "Jump Counter", 0);
    m_groundThreshold = number(this, "Ground Threshold", 0.01f);
    m_jumpFromGround = flag(this, "Jump From Ground", false);
    m_leftLeanForce = number(this, "Left Lean Force", 0);
    m_rightLeanForce = number(this, "Right Lean Force", 0);
    m_platformFriction = number(this, "Platform Friction", 0);
    m_rotationDrag = number(this, "Rotation Drag", 1);
    m_airDrag = addAttributeOf<QZPAttributePoint>("Air Drag", kQZPAttributePoint);
    m_airDrag->setValue(CCPoint(1, 1), true); // the default stays (0, 0)
    m_directMovement = flag(this, "Direct Movement", false);
    m_forcedMovement = flag(this, "Forced Movement", true);
    m_fixedRotation = flag(this, "Fixed Rotation", false);
    m_imageDirection = flag(this, "Image Direction", false);
    // This runs last because it overwrites attributes that must already exist; calling it before
    // they are added would dereference unset pointers.
    applyLegacyDefaults();
}

void QZModelComponentCharacterGameplaySettings::applyLegacyDefaults()
{
    int major = 2, minor = 0, patch = 0;
    // The 2.0.0 preset keeps the current defaults should projectVersion leave the numbers
    // unchanged. Only the major number is tested.
    QZModelController::sharedInstance()->projectVersion(major, minor, patch);
    if (major != 1) return;
    // For a version 1 project, max speed and bounce force become (0, 0) and jump force becomes (0,
    // 5); the other attributes keep the values set in the constructor.
    m_maxSpeed->setValueAndDefault(CCPoint(0, 0));
    m_bounceForce->setValueAndDefault(CCPoint(0, 0));
    m_jumpForce->setValueAndDefault(CCPoint(0, 5));
    // Unlike the constructor, this also sets the default, so in version 1 projects both the value
    // and the default of air drag are (0.2, 0).
    m_airDrag->setValueAndDefault(CCPoint(0.2f, 0));
}

CCPoint QZModelComponentCharacterGameplaySettings::maxSpeed() const { return m_maxSpeed->value(); }
CCPoint QZModelComponentCharacterGameplaySettings::bounceForce() const { return m_bounceForce->value(); }
CCPoint QZModelComponentCharacterGameplaySettings::jumpForce() const { return m_jumpForce->value(); }
float QZModelComponentCharacterGameplaySettings::jumpTimeout() const { return m_jumpTimeout->value(); }
// Jump Counter is a float attribute and is returned as a float, not rounded to a whole count.
float QZModelComponentCharacterGameplaySettings::jumpCounter() const { return m_jumpCounter->value(); }
float QZModelComponentCharacterGameplaySettings::groundThreshold() const { return m_groundThreshold->value(); }
bool QZModelComponentCharacterGameplaySettings::jumpFromGround() const { return m_jumpFromGround->value(); }
float QZModelComponentCharacterGameplaySettings::leftLeanForce() const { return m_leftLeanForce->value(); }
float QZModelComponentCharacterGameplaySettings::rightLeanForce() const { return m_rightLeanForce->value(); }
float QZModelComponentCharacterGameplaySettings::platformFriction() const { return m_platformFriction->value(); }
float QZModelComponentCharacterGameplaySettings::rotationDrag() const { return m_rotationDrag->value(); }
CCPoint QZModelComponentCharacterGameplaySettings::airDrag() const { return m_airDrag->value(); }
bool QZModelComponentCharacterGameplaySettings::directMovement() const { return m_directMovement->value(); }
bool QZModelComponentCharacterGameplaySettings::forcedMovement() const { return m_forcedMovement->value(); }
bool QZModelComponentCharacterGameplaySettings::fixedRotation() const { return m_fixedRotation->value(); }
bool QZModelComponentCharacterGameplaySettings::imageDirection() const { return m_imageDirection->value(); }
