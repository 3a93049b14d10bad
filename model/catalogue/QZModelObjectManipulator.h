/*
 * Declares the joystick model. A subclass passes its class name to the protected constructor,
 * overrides makeSameClass so duplicate copies it correctly, and reaches the Control Style enum
 * through controlStyleAttribute.
 */
#pragma once

#include "model/catalogue/QZModelObject.h"

class QZPAttributeEnum;
class QZPAttributeFloat;

// The on-screen joystick.
class QZModelObjectManipulator : public QZModelObject {
public:
    QZModelObjectManipulator();
    QZModel* duplicate() override;

    float sensitivity() const;
    std::string controlStyle() const;

protected:
    explicit QZModelObjectManipulator(const std::string& className);
    virtual QZModelObjectManipulator* makeSameClass() const { return new QZModelObjectManipulator(); }
    QZPAttributeEnum* controlStyleAttribute() const { return m_controlStyle; }

private:
    QZPAttributeFloat* m_sensitivity;
    QZPAttributeEnum* m_controlStyle;
};
