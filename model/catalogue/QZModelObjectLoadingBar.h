#pragma once

#include "model/catalogue/QZModelObject.h"

// The loading bar of the splash screen.
class QZModelObjectLoadingBar : public QZModelObject {
public:
    QZModelObjectLoadingBar();
    QZModel* duplicate() override;
};
