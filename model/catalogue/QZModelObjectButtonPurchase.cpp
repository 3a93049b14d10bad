/*
 * Defines the purchase button's attributes and a visit counter that decides on which visits the
 * button is offered. The constructor places "Type", "Visibility Threshold" and "Interval" right
 * after the renamed action attribute. It nests the monetization settings inside their own group
 * and hides the store identifier and the ad network. loadAttributes restores saved values, maps an
 * old "In App Purchase" flag onto the purchase method, and restarts the counter from the loaded
 * interval. A visit is meant to be recorded with countVisit before isDueThisVisit is asked.
 * hideUntilNextVisit suppresses the button only until the next countVisit.
 */
#include "model/catalogue/QZModelObjectButtonPurchase.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZPowerupChoices.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectButtonPurchase::QZModelObjectButtonPurchase()
    : QZModelObjectButton("QZModelObjectButtonPurchase", "Purchase Button")
{
    actionAttribute()->setName("Powerup Selection");
    int at = indexOfAttribute(actionAttribute());
    m_type = addAttributeOf<QZPAttributeEnum>("Type", kQZPAttributeEnum);
    m_type->addItem("Action", "kPurchasePowerup");
    m_type->addItem("Remove Ads", "kPurchaseRemoveAds");
    moveAttribute(m_type, ++at);
    m_visibilityThreshold = addAttributeOf<QZPAttributeFloat>("Visibility Threshold", kQZPAttributeFloat);
    moveAttribute(m_visibilityThreshold, ++at);
    m_interval = addAttributeOf<QZPAttributeFloat>("Interval", kQZPAttributeFloat);
    moveAttribute(m_interval, ++at);
    auto* monetization = addAttributeOf<QZPAttributeGroup>("Monetization", kQZPAttributeGroup);
    // Passing the group as the last argument nests these attributes inside "Monetization" instead
    // of appending them at the top level.
    m_buyAndUse = addAttributeOf<QZPAttributeBoolean>("Buy And Use", kQZPAttributeBoolean, 0, monetization);
    m_quantity = addAttributeOf<QZPAttributeFloat>("Quantity", kQZPAttributeFloat, 0, monetization);
    m_quantity->setValueAndDefault(1);
    m_purchaseComplete = addAttributeOf<QZPAttributeSound>("Purchase Complete", kQZPAttributeSound, 0, monetization);
    m_purchaseMethod = addAttributeOf<QZPAttributeEnum>("Purchase Method", kQZPAttributeEnum, 0, monetization);
    m_purchaseMethod->addItem("In Game Currency", "kInGameCurrency");
    m_purchaseMethod->addItem("In App Purchase", "kInAppPurchase");
    m_purchaseMethod->addItem("Rewarded Videos", "kRewardedVideos");
    m_price = addAttributeOf<QZPAttributeFloat>("Price", kQZPAttributeFloat, 0, monetization);
    m_oneTimePurchase = addAttributeOf<QZPAttributeBoolean>("One Time Purchase", kQZPAttributeBoolean, 0, monetization);
    m_storeIdentifier = addAttributeOf<QZPAttributeString>("Store Identifier", kQZPAttributeString, 0, monetization);
    m_storeIdentifier->setVisible(false);
    m_adNetwork = addAttributeOf<QZPAttributeEnum>("Ad Network", kQZPAttributeEnum, 0, monetization);
    m_adNetwork->addItem("HeyZap", "kHeyzap");
    m_adNetwork->setVisible(false);
}

void QZModelObjectButtonPurchase::loadAttributes(engine::PropertyListView dictionary)
{
    QZModelObjectButton::loadAttributes(dictionary);
    if (dictionary) {
        const engine::PropertyListView old = dictionary.dictionaryForKey("In App Purchase");
        // An older save kept in-app purchase as a boolean attribute. When its "value" is true, the
        // method becomes "kInAppPurchase" and overrides whatever the base load just set.
        if (old && old.valueForKey("value").boolValue()) m_purchaseMethod->setValue("kInAppPurchase");
    }
    // Runs even without a dictionary, so the counter always restarts from the current interval and
    // any hide is cleared.
    resetVisitCounter();
}

std::string QZModelObjectButtonPurchase::type() const { return m_type->value(); }
bool QZModelObjectButtonPurchase::buyAndUse() const { return m_buyAndUse->value(); }
int QZModelObjectButtonPurchase::quantity() const { return m_quantity->intValue(); }
float QZModelObjectButtonPurchase::price() const { return m_price->value(); }
QZModel* QZModelObjectButtonPurchase::purchaseCompleteSound() const { return m_purchaseComplete->sound(); }
bool QZModelObjectButtonPurchase::isInAppPurchase() const { return m_purchaseMethod->valueRef() == "kInAppPurchase"; }
bool QZModelObjectButtonPurchase::isRewardedVideo() const { return m_purchaseMethod->valueRef() == "kRewardedVideos"; }
bool QZModelObjectButtonPurchase::oneTimePurchase() const { return m_oneTimePurchase->value(); }
std::string QZModelObjectButtonPurchase::storeIdentifier() const { return m_storeIdentifier->value(); }
int QZModelObjectButtonPurchase::interval() const { return m_interval->intValue(); }

void QZModelObjectButtonPurchase::resetVisitCounter()
{
    // With an interval of 3 the counter starts at 3.
    m_visitCounter = interval();
    m_hiddenUntilNextVisit = false;
}

void QZModelObjectButtonPurchase::countVisit()
{
    // Each visit also clears the hidden flag, so hideUntilNextVisit lasts for exactly one visit.
    if (m_visitCounter > -2147483647) --m_visitCounter; // stays due on its cycle instead of overflowing
    m_hiddenUntilNextVisit = false;
}

bool QZModelObjectButtonPurchase::isDueThisVisit() const
{
    if (m_hiddenUntilNextVisit) return false;
    // Widening to long long keeps the subtraction below from overflowing when the counter sits at
    // its floor.
    const long long every = interval();
    // An interval of zero makes every visit due and avoids a division by zero.
    if (every == 0) return true;
    // Trace for interval 3: reset gives 3, and the visits give 2, 1, 0, -1, -2. The tests are
    // (2-1)%3=1 and 0%3=0 (due), then -1, -2, and -3%3=0 (due). So the button is due on the second
    // visit and every third one after. Negative remainders are nonzero and so not due.
    return (static_cast<long long>(m_visitCounter) - 1) % every == 0;
}

void QZModelObjectButtonPurchase::refreshPowerupChoices()
{
    // Rebuilds the action choices from the power-up assets while keeping the current selection.
    QZPowerupChoices::refresh(actionAttribute());
}

void QZModelObjectButtonPurchase::refreshAll()
{
    // With auto-refresh off nothing is refreshed.
    if (!QZModelController::isAutoRefreshOn()) return;
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectButtonPurchase")) {
        // Models registered under this class name but of another type are skipped.
        if (auto* button = dynamic_cast<QZModelObjectButtonPurchase*>(model)) button->refreshPowerupChoices();
    }
}
