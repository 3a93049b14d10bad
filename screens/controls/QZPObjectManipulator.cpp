/*
 * Stores the steering model unretained; without a model the style is relative and the sensitivity
 * is zero.
 */
#include "screens/controls/QZPObjectManipulator.h"

#include "model/catalogue/QZModelObjectManipulator.h"

void QZPObjectManipulator::setModel(QZModelObjectManipulator* model)
{
    m_model = model;
    m_absoluteStyle = model && model->controlStyle() == "kControlStyleAbsolute";
}

float QZPObjectManipulator::sensitivity() const
{
    return m_model ? m_model->sensitivity() : 0.0f;
}
