#pragma once

#include "model/catalogue/QZModelObjectManipulator.h"

// The tilt control.
class QZModelObjectAccelerometer : public QZModelObjectManipulator {
public:
    QZModelObjectAccelerometer();

    // Then hides the style and axes for the rotate type.
    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCSize contentSize() const override { return engine::CCSize(60, 60); }

    std::string controlType() const;
    std::string activeAxes() const;

protected:
    QZModelObjectManipulator* makeSameClass() const override { return new QZModelObjectAccelerometer(); }

private:
    QZPAttributeEnum* m_controlType;
    QZPAttributeEnum* m_activeAxes;
};
