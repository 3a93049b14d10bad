#pragma once
// Base of the controls that steer the characters from a model with a
// "Sensitivity" and a "Control Style" (relative or absolute).

#include "engine/scene/CCNode.h"

class QZModelObjectManipulator;

class QZPObjectManipulator : public engine::CCNode {
public:
    virtual void setModel(QZModelObjectManipulator* model);
    virtual float sensitivity() const;

    QZModelObjectManipulator* manipulatorModel() const { return m_model; }
    bool absoluteStyle() const { return m_absoluteStyle; }

protected:
    QZPObjectManipulator() = default;

private:
    QZModelObjectManipulator* m_model = nullptr; // not retained: the screen model holds it
    bool m_absoluteStyle = false;
};
