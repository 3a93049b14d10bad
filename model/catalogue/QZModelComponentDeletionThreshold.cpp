/*
 * Holds a scene's two deletion distances as float attributes registered through addAttributeOf.
 * The getters and setters read and write those attribute objects directly, so a value set here is
 * the one the attribute later reports.
 */
#include "model/catalogue/QZModelComponentDeletionThreshold.h"

#include "model/framework/QZPAttributeFloat.h"

QZModelComponentDeletionThreshold::QZModelComponentDeletionThreshold()
    : QZModelComponent("QZModelComponentDeletionThreshold")
{
    // The defaults are 300 behind the view and 550 at the sides. Each is set as both the current
    // value and the default.
    m_back = addAttributeOf<QZPAttributeFloat>("Back Deletion Threshold", kQZPAttributeFloat);
    m_back->setValueAndDefault(300);
    m_sides = addAttributeOf<QZPAttributeFloat>("Sides Deletion Threshold", kQZPAttributeFloat);
    m_sides->setValueAndDefault(550);
}

float QZModelComponentDeletionThreshold::backDeletionThreshold() const { return m_back->value(); }
float QZModelComponentDeletionThreshold::sidesDeletionThreshold() const { return m_sides->value(); }
// The setters store the value as given, with no range check here.
void QZModelComponentDeletionThreshold::setBackDeletionThreshold(float value) { m_back->setValue(value); }
void QZModelComponentDeletionThreshold::setSidesDeletionThreshold(float value) { m_sides->setValue(value); }
