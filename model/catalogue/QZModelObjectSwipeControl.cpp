#include "model/catalogue/QZModelObjectSwipeControl.h"

#include "model/catalogue/QZStoreAccess.h"

QZModelObjectSwipeControl::QZModelObjectSwipeControl() : QZModelObject("QZModelObjectSwipeControl", "Untitled") {}

QZModel* QZModelObjectSwipeControl::duplicate()
{
    auto* copy = QZStoreAccess::registerNew(new QZModelObjectSwipeControl());
    copy->copyAttributes(this);
    return copy;
}
