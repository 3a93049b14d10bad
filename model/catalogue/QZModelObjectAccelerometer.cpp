/*
 * A tilt control built on the manipulator: the constructor hides and disables rotation and scale,
 * hides opacity, and adds the control type and active axes enums. After a load, choosing the
 * rotate type hides the control style and the axes.
 */
#include "model/catalogue/QZModelObjectAccelerometer.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

QZModelObjectAccelerometer::QZModelObjectAccelerometer() : QZModelObjectManipulator("QZModelObjectAccelerometer")
{
    rotationAttribute()->setVisible(false);
    rotationAttribute()->setEnabled(false);
    scaleAttribute()->setVisible(false);
    scaleAttribute()->setEnabled(false);
    // Opacity is only hidden; unlike rotation and scale it stays enabled.
    opacityAttribute()->setVisible(false);
    m_controlType = addAttributeOf<QZPAttributeEnum>("Control Type", kQZPAttributeEnum);
    m_controlType->addItem("Move", "kControlTypeMove");
    m_controlType->addItem("Rotate", "kControlTypeRotate");
    m_activeAxes = addAttributeOf<QZPAttributeEnum>("Active Axes", kQZPAttributeEnum);
    m_activeAxes->addItem("Only X", "kActiveAxeX");
    m_activeAxes->addItem("Only Y", "kActiveAxeY");
    m_activeAxes->addItem("Both", "kActiveAxeBoth");
}

void QZModelObjectAccelerometer::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelObjectManipulator::loadAttributes(dictionary);
    // The enum's stored key is compared, not its label; any other value, including the move type,
    // shows both attributes.
    const bool rotate = m_controlType->valueRef() == "kControlTypeRotate";
    controlStyleAttribute()->setVisible(!rotate);
    m_activeAxes->setVisible(!rotate);
}

std::string QZModelObjectAccelerometer::controlType() const { return m_controlType->value(); }
std::string QZModelObjectAccelerometer::activeAxes() const { return m_activeAxes->value(); }
