/*
 * Keeps a scene's forced-movement minimum, maximum and increase as three float attributes built in
 * the constructor. Each accessor reads or writes one attribute in place, and nothing here relates
 * the three values to each other.
 */
#include "model/catalogue/QZModelComponentForcedMovement.h"

#include "model/framework/QZPAttributeFloat.h"

QZModelComponentForcedMovement::QZModelComponentForcedMovement() : QZModelComponent("QZModelComponentForcedMovement")
{
    // The defaults give a range of 3 to 10, with an increase of 0.1.
    m_forceMin = addAttributeOf<QZPAttributeFloat>("Froce Min", kQZPAttributeFloat);
    m_forceMin->setValueAndDefault(3);
    m_forceMax = addAttributeOf<QZPAttributeFloat>("Force Max", kQZPAttributeFloat);
    m_forceMax->setValueAndDefault(10);
    m_forceIncrease = addAttributeOf<QZPAttributeFloat>("Force Increase", kQZPAttributeFloat);
    m_forceIncrease->setValueAndDefault(0.1f);
}

float QZModelComponentForcedMovement::forceMin() const { return m_forceMin->value(); }
float QZModelComponentForcedMovement::forceMax() const { return m_forceMax->value(); }
float QZModelComponentForcedMovement::forceIncrease() const { return m_forceIncrease->value(); }
// The setters don't keep forceMin at or below forceMax, so a caller that changes one should check
// the other.
void QZModelComponentForcedMovement::setForceMin(float value) { m_forceMin->setValue(value); }
void QZModelComponentForcedMovement::setForceMax(float value) { m_forceMax->setValue(value); }
void QZModelComponentForcedMovement::setForceIncrease(float value) { m_forceIncrease->setValue(value); }
