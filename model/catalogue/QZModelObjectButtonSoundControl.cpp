/*
 * Turns the generic button into a mute control. The two images are renamed for the on and off
 * states, and the action choices become three mute targets, with muting all sound selected.
 */
#include "model/catalogue/QZModelObjectButtonSoundControl.h"

#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeSprite.h"

QZModelObjectButtonSoundControl::QZModelObjectButtonSoundControl()
    : QZModelObjectButton("QZModelObjectButtonSoundControl", "Audio Button")
{
    imageAttribute()->setName("Sound is ON");
    attributeByName("Image Selected")->setName("Sound is OFF");
    offerMuteActions();
}

void QZModelObjectButtonSoundControl::copyAttributes(QZModel* source)
{
    QZModelObjectButton::copyAttributes(source);
    // A copy from a different button class may bring a non-mute action, so the mute choices and
    // their default are applied again. A copy from another sound control keeps its selection.
    if (!dynamic_cast<QZModelObjectButtonSoundControl*>(source)) offerMuteActions();
}

void QZModelObjectButtonSoundControl::offerMuteActions()
{
    // The selection is emptied before the items are added and set only once "kMuteAllSound" is
    // among them.
    actionAttribute()->setValue(std::string());
    actionAttribute()->addItem("All Sound", "kMuteAllSound");
    actionAttribute()->addItem("Sound Effects", "kMuteSoundEffects");
    actionAttribute()->addItem("Background Music", "kMuteBackgroundMusic");
    actionAttribute()->setValue("kMuteAllSound");
}
