/*
 * Models a character control button by adding control action keys to the inherited action enum, on
 * top of the navigation actions the base constructor already added. copyAttributes runs the same
 * step after the base copy.
 */
#include "model/catalogue/QZModelObjectButtonControl.h"

#include "model/framework/QZPAttributeEnum.h"

QZModelObjectButtonControl::QZModelObjectButtonControl()
    : QZModelObjectButton("QZModelObjectButtonControl", "Character Button")
{
    offerControlActions();
}

void QZModelObjectButtonControl::copyAttributes(QZModel* source)
{
    QZModelObjectButton::copyAttributes(source);
    // Runs after the base copy, so the control choices are added on top of whatever the copy left
    // in the action enum.
    offerControlActions();
}

void QZModelObjectButtonControl::offerControlActions()
{
    // Each row is key then label, while addItem takes the label first; kNoAction also appears in
    // the base list.
    const char* const actions[][2] = {{"kNoAction", "No Action"},
                                      {"kMotorSpinCWButton", "Motors Spin CW"},
                                      {"kMotorSpinCCWButton", "Motors Spin CCW"},
                                      {"kCharacterJumpButton", "Jump"},
                                      {"kCharacterShootButton", "Shoot"},
                                      {"kCharacterRotateLeftButton", "Rotate Left"},
                                      {"kCharacterRotateRightButton", "Rotate Right"},
                                      {"kCharacterMoveRightButton", "Move Right"},
                                      {"kCharacterMoveLeftButton", "Move Left"},
                                      {"kCharacterMoveUpButton", "Move Up"},
                                      {"kCharacterMoveDownButton", "Move Down"},
                                      {"kUnlockCharacter", "Unlock Random Character"},
                                      {"kInputControllerActionButton", "Component Action"}};
    for (const auto& item : actions) actionAttribute()->addItem(item[1], item[0]);
}
