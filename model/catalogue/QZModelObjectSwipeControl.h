#pragma once

#include "model/catalogue/QZModelObject.h"

// An area that recognises swipes in four directions.
class QZModelObjectSwipeControl : public QZModelObject {
public:
    QZModelObjectSwipeControl();
    QZModel* duplicate() override;
};
