/*
 * Holds the one current-field pointer: setCurrent overwrites it and current reads it.
 */
#include "objects/QZPFieldServices.h"

namespace {
QZPFieldServices* gCurrentField = nullptr;
}

QZPFieldServices* QZPFieldServices::current()
{
    return gCurrentField;
}

void QZPFieldServices::setCurrent(QZPFieldServices* field)
{
    gCurrentField = field;
}
