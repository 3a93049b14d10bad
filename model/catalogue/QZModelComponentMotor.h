#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelComponent.h"

class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributePoint;

// A motor that drives an object's velocities, always or on an event.
class QZModelComponentMotor : public QZModelComponent {
public:
    QZModelComponentMotor();

    // "Affected asset" offers the obstacle assets (the selection is not restored).
    void refreshOptions() override;

    engine::CCPoint linearVelocity() const;
    float angularVelocity() const;
    std::string event() const;
    engine::CCPoint linearMultiplier() const;
    float angularMultiplier() const;
    std::string affectedAsset() const;

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentMotor(); }

private:
    QZPAttributePoint* m_linearVelocity;
    QZPAttributeFloat* m_angularVelocity;
    QZPAttributeEnum* m_event;
    QZPAttributePoint* m_linearMultiplier;
    QZPAttributeFloat* m_angularMultiplier;
    QZPAttributeEnum* m_affectedAsset;
};
