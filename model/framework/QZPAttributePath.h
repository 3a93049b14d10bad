#pragma once

#include "model/framework/QZPAttribute.h"

// A path attribute: nothing of its own.
class QZPAttributePath : public QZPAttribute {
public:
    QZPAttributePath(QZModel* model, int option) : QZPAttribute(model, kQZPAttributePath, option) {}
};
