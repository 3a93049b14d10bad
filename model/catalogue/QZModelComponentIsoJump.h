/*
 * Declares the jump component. Each public getter returns the value of one attribute reached
 * through the private pointers, which the constructor creates and registers.
 */
#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelComponent.h"

class QZPAttributeAnimation;
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributePoint;
class QZPAttributeShape;
class QZPAttributeSound;

// An isometric jump with its own shape, animation and sounds.
class QZModelComponentIsoJump : public QZModelComponent {
public:
    QZModelComponentIsoJump();

    // Overrides the base image hook with the jump animation's sprite.
    QZModel* image() const override;
    // "Event" offers the on-screen controls; the selection is kept.
    void refreshOptions() override;

    engine::CCPoint jumpVelocity() const;
    engine::CCPoint jumpGravity() const;
    float jumpSpeed() const;
    float jumpDuration() const;
    float jumpTimeout() const;
    // Returned as a float even though it holds a count.
    float jumpCount() const;
    bool continuousJump() const;
    bool activateOnRelease() const;
    std::string event() const;
    bool syncronizeAnimation() const;
    QZModel* collisionShape() const;
    QZModel* animation() const;
    QZModel* groundAnimation() const;
    QZModel* jumpSound() const;
    QZModel* doubleJumpSound() const;

protected:
    // Returns a new default jump component of the same class.
    QZModelComponent* makeSameClass() const override { return new QZModelComponentIsoJump(); }

private:
    // Each pointer refers to an attribute registered in the constructor, and the component reads
    // through it.
    QZPAttributePoint* m_jumpVelocity;
    QZPAttributePoint* m_jumpGravity;
    QZPAttributeFloat* m_jumpSpeed;
    QZPAttributeFloat* m_jumpDuration;
    QZPAttributeFloat* m_jumpTimeout;
    QZPAttributeFloat* m_jumpCount;
    QZPAttributeBoolean* m_continuousJump;
    QZPAttributeBoolean* m_activateOnRelease;
    QZPAttributeEnum* m_event;
    QZPAttributeBoolean* m_syncronizeAnimation;
    QZPAttributeShape* m_collisionShape;
    QZPAttributeAnimation* m_animation;
    // Backs groundAnimation(). It is separate from the Animation attribute that image() uses.
    QZPAttributeAnimation* m_ground;
    QZPAttributeSound* m_jumpSound;
    QZPAttributeSound* m_doubleJumpSound;
};
