#pragma once

#include "model/catalogue/QZModelObjectButton.h"

// An on-screen character control (jump, shoot, move, rotate, motors, the
// component action).
class QZModelObjectButtonControl : public QZModelObjectButton {
public:
    QZModelObjectButtonControl();
    void copyAttributes(QZModel* source) override;

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonControl(); }

private:
    void offerControlActions();
};
