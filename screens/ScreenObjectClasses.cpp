/*
 * Fills the screen base's two factory tables: button makers go in through registerButtonClass and
 * node builders through QZPScreen::setObjectBuilder, both keyed by model class name. The makers
 * come from two templates. They differ in whether the images handed in reach the button's create,
 * and in the flag stored beside the function. Each builder casts the model to the class it was
 * registered for and builds the matching runtime object, answering null when the cast fails.
 */
#include "screens/ScreenObjectClasses.h"

#include "model/catalogue/QZModelObjectAccelerometer.h"
#include "model/catalogue/QZModelObjectCharacterSelector.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "model/catalogue/QZModelObjectSwipeControl.h"
#include "screens/QZPObjectButton.h"
#include "screens/QZPScreen.h"
#include "screens/buttons/QZPObjectButtonFacebook.h"
#include "screens/buttons/QZPObjectButtonLock.h"
#include "screens/buttons/QZPObjectButtonPowerup.h"
#include "screens/buttons/QZPObjectButtonPurchase.h"
#include "screens/buttons/QZPObjectButtonSwitch.h"
#include "screens/buttons/QZPObjectButtonUnlockCharacter.h"
#include "screens/buttons/QZPObjectButtonUrl.h"
#include "screens/controls/QZPObjectAccelerometer.h"
#include "screens/controls/QZPObjectButtonJoystick.h"
#include "screens/controls/QZPObjectSwipeControl.h"
#include "screens/ui/QZPObjectCharacterSelector.h"

namespace {

// Maker that passes the three images on to Button::create; its flag is false.
template <class Button> QZPButtonMaker withImages()
{
    return {[](engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled) -> QZPObjectButton* {
                return Button::create(normal, selected, disabled);
            },
            false};
}

// Maker that ignores the images it is handed and calls the argument-free create, so the button
// sets its own images (the lock button reads them from its model); its flag is true.
template <class Button> QZPButtonMaker ownImages()
{
    return {[](engine::CCNode*, engine::CCNode*, engine::CCNode*) -> QZPObjectButton* { return Button::create(); },
            true};
}

} // namespace

void installScreenObjectClasses()
{
    registerButtonClass("QZModelObjectButtonPowerup", withImages<QZPObjectButtonPowerup>());
    registerButtonClass("QZModelObjectButtonPurchase", withImages<QZPObjectButtonPurchase>());
    registerButtonClass("QZModelObjectButtonUrl", withImages<QZPObjectButtonUrl>());
    registerButtonClass("QZModelObjectButtonFacebook", withImages<QZPObjectButtonFacebook>());
    registerButtonClass("QZModelObjectButtonSwitch", withImages<QZPObjectButtonSwitch>());
    // These two use ownImages, so the images the screen prepares for them are dropped.
    registerButtonClass("QZModelObjectButtonCharacterUnlock", ownImages<QZPObjectButtonUnlockCharacter>());
    registerButtonClass("QZModelObjectLockButton", ownImages<QZPObjectButtonLock>());

    QZPScreen::setObjectBuilder("QZModelObjectManipulator", [](QZModel* model, QZPScreen*) -> engine::CCNode* {
        auto* joystick = dynamic_cast<QZModelObjectManipulator*>(model);
        return joystick ? QZPObjectButtonJoystick::create(joystick) : nullptr;
    });
    QZPScreen::setObjectBuilder("QZModelObjectSwipeControl", [](QZModel* model, QZPScreen*) -> engine::CCNode* {
        auto* swipe = dynamic_cast<QZModelObjectSwipeControl*>(model);
        return swipe ? QZPObjectSwipeControl::create(swipe) : nullptr;
    });
    QZPScreen::setObjectBuilder("QZModelObjectCharacterSelector", [](QZModel* model, QZPScreen*) -> engine::CCNode* {
        auto* selector = dynamic_cast<QZModelObjectCharacterSelector*>(model);
        return selector ? QZPObjectCharacterSelector::create(selector) : nullptr;
    });
    // No node: the one tilt control takes the model.
    QZPScreen::setObjectBuilder("QZModelObjectAccelerometer", [](QZModel* model, QZPScreen*) -> engine::CCNode* {
        // A failed cast is silent: a model of another class leaves the shared control's model as
        // it was.
        if (auto* tilt = dynamic_cast<QZModelObjectAccelerometer*>(model)) QZPObjectAccelerometer::shared()->setModel(tilt);
        return nullptr;
    });
}
