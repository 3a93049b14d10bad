/*
 * A splash-screen loading-bar model: the base object renamed "Loading Bar", duplicated as a
 * registered copy of a fresh instance.
 */
#include "model/catalogue/QZModelObjectLoadingBar.h"

#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectLoadingBar::QZModelObjectLoadingBar() : QZModelObject("QZModelObjectLoadingBar", "Untitled")
{
    nameAttribute()->setValue("Loading Bar");
}

QZModel* QZModelObjectLoadingBar::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectLoadingBar(), this);
}
