#pragma once

#include "model/catalogue/QZModelComponent.h"

class QZPAttributeFloat;

// A scene's game-speed range and increase ("Froce Min" is spelled so in the files).
class QZModelComponentForcedMovement : public QZModelComponent {
public:
    QZModelComponentForcedMovement();

    float forceMin() const;
    float forceMax() const;
    float forceIncrease() const;
    void setForceMin(float value);
    void setForceMax(float value);
    void setForceIncrease(float value);

protected:
    QZModelComponent* makeSameClass() const override { return new QZModelComponentForcedMovement(); }

private:
    QZPAttributeFloat* m_forceMin;
    QZPAttributeFloat* m_forceMax;
    QZPAttributeFloat* m_forceIncrease;
};
