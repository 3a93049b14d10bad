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

// Changes an object's velocities (and shape, animation, sound) on an event.
class QZModelComponentMove : public QZModelComponent {
public:
    QZModelComponentMove();

    // Then turns the old "Activate On Start" flag into the start event.
    void loadAttributes(engine::PropertyListView dictionary) override;
    QZModel* image() const override;
    // "Event" offers the start, collision and control events, "Affected
    // asset" the obstacle assets; both keep their selection.
    void refreshOptions() override;

    engine::CCPoint linearVelocity() const;
    float angularVelocity() const;
    bool isLinearVelocityXEmpty() const;
    bool isLinearVelocityYEmpty() const;
    bool isAngularVelocityEmpty() const;
    std::string mathematicalOperation() const;
    std::string event() const;
    std::string affectedAsset() const;
    float timeout() const;
    bool activateOnRelease() const;
    bool forcedSwitchButton() const;
    QZModel* collisionShape() const;
    QZModel* animation() const;
    QZModel* sound() const;

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentMove(); }

private:
    QZPAttributeShape* m_collisionShape;
    QZPAttributeAnimation* m_animation;
    QZPAttributeSound* m_sound;
    QZPAttributeBoolean* m_activateOnRelease;
    QZPAttributeBoolean* m_forcedSwitchButton;
    QZPAttributePoint* m_linearVelocity;
    QZPAttributeFloat* m_angularVelocity;
    QZPAttributeEnum* m_mathematicalOperation;
    QZPAttributeEnum* m_event;
    QZPAttributeEnum* m_affectedAsset;
    QZPAttributeFloat* m_timeout;
};
