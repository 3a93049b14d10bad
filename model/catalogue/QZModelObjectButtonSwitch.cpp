/*
 * Fixes the switch's action to "kInputControllerActionButton" and hides the action group so the
 * editor cannot change it.
 */
#include "model/catalogue/QZModelObjectButtonSwitch.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeGroup.h"

QZModelObjectButtonSwitch::QZModelObjectButtonSwitch()
    : QZModelObjectButton("QZModelObjectButtonSwitch", "Switch Button")
{
    actionAttribute()->setValue("kInputControllerActionButton");
    actionGroup()->setVisible(false);
}
