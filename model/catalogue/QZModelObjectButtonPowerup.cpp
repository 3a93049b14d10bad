/*
 * Builds the power-up button's editor attributes and exposes their values through typed getters.
 * The constructor renames the inherited action attribute and places three new attributes directly
 * after it. It then appends the label and refill settings at the end of the list. refreshAll
 * visits every registered model of this class and refills each one's action choices through
 * QZPowerupChoices. It does this only while the controller's auto-refresh is on.
 */
#include "model/catalogue/QZModelObjectButtonPowerup.h"

#include "model/catalogue/QZPowerupChoices.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"

QZModelObjectButtonPowerup::QZModelObjectButtonPowerup()
    : QZModelObjectButton("QZModelObjectButtonPowerup", "Action Button")
{
    actionAttribute()->setName("Powerup Selection");
    // at starts at the action attribute's index, and each ++at places the next attribute one slot
    // further on. With the action at index 4, "Force Action on Press", "Layering" and "Visibility
    // Threshold" land at 5, 6 and 7.
    int at = indexOfAttribute(actionAttribute());
    m_forceActionOnPress = addAttributeOf<QZPAttributeBoolean>("Force Action on Press", kQZPAttributeBoolean);
    moveAttribute(m_forceActionOnPress, ++at);
    m_layering = addAttributeOf<QZPAttributeEnum>("Layering", kQZPAttributeEnum);
    m_layering->addItem("Above Character", "kAboveCharacter");
    m_layering->addItem("Under Character", "kUnderCharacter");
    moveAttribute(m_layering, ++at);
    m_visibilityThreshold = addAttributeOf<QZPAttributeFloat>("Visibility Threshold", kQZPAttributeFloat);
    moveAttribute(m_visibilityThreshold, ++at);
    // The label and refill attributes from here on are not moved, so they follow the earlier
    // attributes in the order they are added.
    addAttribute("Labels", kQZPAttributeGroup);
    m_labelOffset = addAttributeOf<QZPAttributePoint>("Label Offset", kQZPAttributePoint);
    m_labelScale = addAttributeOf<QZPAttributeFloat>("Label Scale", kQZPAttributeFloat);
    m_labelScale->setValueAndDefault(0.5f);
    addAttribute("Refill", kQZPAttributeGroup);
    m_unlimitedUse = addAttributeOf<QZPAttributeBoolean>("Unlimited Use", kQZPAttributeBoolean);
    m_maxRefill = addAttributeOf<QZPAttributeFloat>("Max Refill", kQZPAttributeFloat);
    m_maxRefill->setValueAndDefault(3);
    m_refillTimeout = addAttributeOf<QZPAttributeFloat>("Refill Timeout", kQZPAttributeFloat);
    m_refillAtStart = addAttributeOf<QZPAttributeBoolean>("Refill At Start", kQZPAttributeBoolean);
}

bool QZModelObjectButtonPowerup::forceActionOnPress() const { return m_forceActionOnPress->value(); }
// Compares the stored key, not the display label; any other value, including an empty one, counts
// as under the character.
bool QZModelObjectButtonPowerup::isAboveCharacter() const { return m_layering->valueRef() == "kAboveCharacter"; }
bool QZModelObjectButtonPowerup::unlimitedUse() const { return m_unlimitedUse->value(); }
engine::CCPoint QZModelObjectButtonPowerup::labelOffset() const { return m_labelOffset->value(); }
float QZModelObjectButtonPowerup::labelScale() const { return m_labelScale->value(); }
// Max Refill and Refill Timeout are float attributes but are handed out as whole numbers through
// intValue.
int QZModelObjectButtonPowerup::maxRefill() const { return m_maxRefill->intValue(); }
int QZModelObjectButtonPowerup::refillTimeout() const { return m_refillTimeout->intValue(); }
bool QZModelObjectButtonPowerup::refillAtStart() const { return m_refillAtStart->value(); }

void QZModelObjectButtonPowerup::refreshPowerupChoices()
{
    QZPowerupChoices::refresh(actionAttribute());
}

void QZModelObjectButtonPowerup::refreshAll()
{
    // With auto-refresh off no button is touched at all.
    if (!QZModelController::isAutoRefreshOn()) return;
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectButtonPowerup")) {
        // The dynamic_cast skips any model listed under this class name that is not actually of
        // this type.
        if (auto* button = dynamic_cast<QZModelObjectButtonPowerup*>(model)) button->refreshPowerupChoices();
    }
}
