#pragma once

#include "model/catalogue/QZModelObjectButton.h"

// A sound on/off button ("Sound is ON" and "Sound is OFF" images).
class QZModelObjectButtonSoundControl : public QZModelObjectButton {
public:
    QZModelObjectButtonSoundControl();
    void copyAttributes(QZModel* source) override;

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButtonSoundControl(); }

private:
    void offerMuteActions();
};
