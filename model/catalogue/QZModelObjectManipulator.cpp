/*
 * A joystick model that adds a Properties group, a Sensitivity float set to 1 as both value and
 * default, and an absolute or relative Control Style enum. Subclasses reuse these attributes
 * through the class-name constructor. duplicate builds its copy through the virtual makeSameClass,
 * so a subclass copies as its own class.
 */
#include "model/catalogue/QZModelObjectManipulator.h"

#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"

QZModelObjectManipulator::QZModelObjectManipulator() : QZModelObjectManipulator("QZModelObjectManipulator") {}

QZModelObjectManipulator::QZModelObjectManipulator(const std::string& className) : QZModelObject(className, "Untitled")
{
    addAttribute("Properties", kQZPAttributeGroup);
    m_sensitivity = addAttributeOf<QZPAttributeFloat>("Sensitivity", kQZPAttributeFloat);
    m_sensitivity->setValueAndDefault(1);
    m_controlStyle = addAttributeOf<QZPAttributeEnum>("Control Style", kQZPAttributeEnum);
    m_controlStyle->addItem("Absolute", "kControlStyleAbsolute");
    m_controlStyle->addItem("Relative", "kControlStyleRelative");
}

QZModel* QZModelObjectManipulator::duplicate()
{
    return QZStoreAccess::registeredCopy(makeSameClass(), this);
}

float QZModelObjectManipulator::sensitivity() const { return m_sensitivity->value(); }
std::string QZModelObjectManipulator::controlStyle() const { return m_controlStyle->value(); }
