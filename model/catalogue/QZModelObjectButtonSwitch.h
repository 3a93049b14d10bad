#pragma once

#include "model/catalogue/QZModelObjectButton.h"

// A two-state switch that sends the component action on and off.
class QZModelObjectButtonSwitch : public QZModelObjectButton {
public:
    QZModelObjectButtonSwitch();

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonSwitch(); }
};
