#pragma once
// Keeps the owner's body moving at a constant velocity and rotation speed.
// An action button, or a contact with a chosen obstacle asset, multiplies
// both (repeated events compound: -1 reverses the motor every time). A
// velocity axis of 0 leaves the body's own velocity on that axis. An owner
// that is no longer driven (a defeated character) is left to physics.

#include "engine/base/CCGeometry.h"
#include "objects/components/QZComponent.h"

class QZModelComponentMotor;
class QZPObjectAsset;

class QZComponentMotor : public QZComponent {
public:
    QZComponentMotor() = default;
    ~QZComponentMotor() override;

    void update(float dt) override;
    void initWithModel(QZModel* model) override;
    void setObject(QZPObject* object) override;

    // Action 11 from any control.
    void onButton(engine::CCObject* sender);
    // Begin-contact listener on the owner.
    void onCollision(QZPObjectAsset* owner, QZPObjectAsset* other);
    void applyMultipliers();

    const engine::CCPoint& linearVelocity() const { return m_linearVelocity; }
    float angularVelocity() const { return m_angularVelocity; }

private:
    engine::CCPoint m_linearVelocity;
    float m_angularVelocity = 0;
    QZModelComponentMotor* m_model = nullptr;
};
