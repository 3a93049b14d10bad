/*
 * Declares the character gameplay settings component, which holds one attribute for each override
 * and reads each one through a getter.
 */
#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelComponent.h"

class QZPAttributeBoolean;
class QZPAttributeFloat;
class QZPAttributePoint;

// A character's own overrides of the gameplay settings.
class QZModelComponentCharacterGameplaySettings : public QZModelComponent {
public:
    QZModelComponentCharacterGameplaySettings();

    engine::CCPoint maxSpeed() const;
    engine::CCPoint bounceForce() const;
    engine::CCPoint jumpForce() const;
    float jumpTimeout() const;
    float jumpCounter() const;
    float groundThreshold() const;
    bool jumpFromGround() const;
    float leftLeanForce() const;
    float rightLeanForce() const;
    float platformFriction() const;
    float rotationDrag() const;
    engine::CCPoint airDrag() const;
    bool directMovement() const;
    bool forcedMovement() const;
    bool fixedRotation() const;
    bool imageDirection() const;

protected:
    // Returns a fresh instance with the constructor's defaults; QZModelComponent::duplicate passes
    // it to registeredCopy.
    QZModelComponent* makeSameClass() const override { return new QZModelComponentCharacterGameplaySettings(); }

private:
    // Projects of major version 1 had other defaults.
    void applyLegacyDefaults();

    QZPAttributePoint* m_maxSpeed;
    QZPAttributePoint* m_bounceForce;
    QZPAttributePoint* m_jumpForce;
    QZPAttributeFloat* m_jumpTimeout;
    QZPAttributeFloat* m_jumpCounter;
    // Ground Threshold starts at 0.01, and the legacy defaults leave it alone.
    QZPAttributeFloat* m_groundThreshold;
    QZPAttributeBoolean* m_jumpFromGround;
    QZPAttributeFloat* m_leftLeanForce;
    QZPAttributeFloat* m_rightLeanForce;
    QZPAttributeFloat* m_platformFriction;
    QZPAttributeFloat* m_rotationDrag;
    // Outside version 1 projects its value and default differ: the value is (1, 1) and the default
    // is (0, 0).
    QZPAttributePoint* m_airDrag;
    QZPAttributeBoolean* m_directMovement;
    // This is the only flag whose starting value is true.
    QZPAttributeBoolean* m_forcedMovement;
    QZPAttributeBoolean* m_fixedRotation;
    QZPAttributeBoolean* m_imageDirection;
};
