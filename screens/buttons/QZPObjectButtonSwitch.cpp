/*
 * Runs the switch button, whose on state lives in gSwitchStates keyed by model. setModel and every
 * press read that map, so switches sharing a model stay in step. A press plays the click sound,
 * flips the state, fires the on or off input action with the switch as sender and stores the new
 * state; a release only plays the release sound.
 */
#include "screens/buttons/QZPObjectButtonSwitch.h"

#include "screens/buttons/MakeButton.h"
#include "engine/base/RefPtr.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "objects/gameplay/QZPSwitchStates.h"
#include "screens/buttons/StoreLookup.h"

QZPObjectButtonSwitch* QZPObjectButtonSwitch::create(engine::CCNode* normal, engine::CCNode* selected,
                                                     engine::CCNode* disabled)
{
    return makeButton(new QZPObjectButtonSwitch(), normal, selected, disabled);
}

void QZPObjectButtonSwitch::setModel(QZModelObjectButton* model)
{
    QZPObjectButton::setModel(model);
    const auto found = gSwitchStates.find(model);
    if (found != gSwitchStates.end()) m_on = found->second;
}

void QZPObjectButtonSwitch::selected()
{
    engine::CCMenuItemSprite::selected();
    const auto found = gSwitchStates.find(model());
    if (found != gSwitchStates.end()) m_on = found->second;
    if (isEnabled() && model()) StoreLookup::playEffect(model()->clickSound());
    m_on = !m_on;
    const int action = m_on ? kInputControllerActionButton : kInputControllerActionButtonReleased;
    // Keeps the switch alive while subscribers react to the action.
    engine::RefPtr<engine::CCObject> keep(this);
    QZPInputController::shared()->fireSubscribers(this, action, 0);
    gSwitchStates[model()] = m_on;
}

void QZPObjectButtonSwitch::unselected()
{
    engine::CCMenuItemSprite::unselected();
    if (isEnabled() && model()) StoreLookup::playEffect(model()->releaseSound());
}
