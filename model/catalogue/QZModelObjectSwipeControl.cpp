/*
 * A swipe-control model with only the base object's attributes; duplicate registers a copy of a
 * fresh instance.
 */
#include "model/catalogue/QZModelObjectSwipeControl.h"

#include "model/catalogue/QZStoreAccess.h"

QZModelObjectSwipeControl::QZModelObjectSwipeControl() : QZModelObject("QZModelObjectSwipeControl", "Untitled") {}

QZModel* QZModelObjectSwipeControl::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectSwipeControl(), this);
}
