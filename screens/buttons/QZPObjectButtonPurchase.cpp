/*
 * Runs a purchase button from its model. setModel picks the power-up asset, the rewarded-video
 * flag and, for one-time purchases, a lock flag. update decides on each frame whether the button
 * shows. buy (coins) and purchaseCompleted (a store product id) hand over what was bought, then
 * call markBought and save the settings. A power-up is either used at once through usePowerup or
 * added to the stored inventory by the model's quantity, while removing ads sets the settings
 * flag, tells the running screen and makes every remove-ads button hide itself on its next update.
 */
#include "screens/buttons/QZPObjectButtonPurchase.h"

#include "screens/buttons/MakeButton.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Log.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeFloat.h"
#include "screens/QZPScreen.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/buttons/CoinPurse.h"
#include "screens/buttons/StoreLookup.h"
#include "screens/ui/QZPScreenUi.h"
#include "services/QZAdController.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"

// buy passes this as the product id, so purchaseCompleted skips its own sound (buy has already
// played one) and gives no store power-up.
const char* const QZPObjectButtonPurchase::kCoinPurchase = "non IAP purchase";

QZPObjectButtonPurchase* QZPObjectButtonPurchase::create(engine::CCNode* normal, engine::CCNode* selected,
                                                         engine::CCNode* disabled)
{
    return makeButton(new QZPObjectButtonPurchase(), normal, selected, disabled);
}

void QZPObjectButtonPurchase::hideAndDisable()
{
    setVisible(false);
    setEnabled(false);
}

void QZPObjectButtonPurchase::setModel(QZModelObjectButton* model)
{
    QZPObjectButton::setModel(model);
    // Null for a model of another class; update and buy then return early and the button acts as a
    // plain one.
    m_purchaseModel = dynamic_cast<QZModelObjectButtonPurchase*>(model);
    if (!m_purchaseModel) return;
    if (m_purchaseModel->type() == "kPurchasePowerup") {
        // m_asset stays null when the selection text names no power-up, and the later inventory
        // steps are then skipped.
        m_asset = StoreLookup::powerupByIdText(m_purchaseModel->powerupSelection());
    } else if (m_purchaseModel->type() == "kPurchaseRemoveAds" && QZPSettingsController::shared()->isAdsRemoved()) {
        hideAndDisable();
    }
    m_rewarded = m_purchaseModel->isRewardedVideo();
    // A locked flag means not yet bought; markBought unlocks it, so a flag found unlocked here
    // hides the button at once.
    if (m_purchaseModel->oneTimePurchase() && m_purchaseModel->interval() <= 1) {
        m_purchaseFlag.emplace(m_purchaseModel->name());
        if (!m_purchaseFlag->locked()) hideAndDisable();
    }
}

void QZPObjectButtonPurchase::update(float dt)
{
    QZPObjectButton::update(dt);
    if (!m_purchaseModel) return;
    // Ads removed meanwhile (here or by another button): nothing left to sell.
    if (m_purchaseModel->type() == "kPurchaseRemoveAds" && QZPSettingsController::shared()->isAdsRemoved()) {
        hideAndDisable();
        return;
    }
    // A rewarded button shows only while a video is available and the model is due; it returns
    // before the enabled check.
    if (m_rewarded) {
        const bool offered = QZAdController::shared()->isRewardedVideoAvailable() && m_purchaseModel->isDueThisVisit();
        if (!offered) {
            setVisible(false);
            return;
        }
        setVisible(true);
    }
    if (!isEnabled()) return;
    // A button pressed with an interval stays hidden until the next visit.
    if (!m_purchaseModel->isDueThisVisit()) {
        setVisible(false);
        return;
    }
    // On a game field the button shows only while the session distance is below the threshold:
    // with t = 500, a distance of 420 shows it and 600 hides it. A missing or zero threshold
    // always shows it.
    const auto* threshold = m_purchaseModel->attributeNamed<QZPAttributeFloat>("Visibility Threshold");
    const float t = threshold ? threshold->value() : 0;
    if (t > 0 && QZPScreenNavigator::shared()->gameField())
        setVisible(currentScoreRecord().distance.session < t);
    else
        setVisible(true);
}

void QZPObjectButtonPurchase::markBought()
{
    // Consumable purchases stay visible and enabled so they can be bought again.
    if (!m_purchaseModel->oneTimePurchase()) return;
    if (m_purchaseFlag) m_purchaseFlag->setLocked(false);
    hideAndDisable();
}

void QZPObjectButtonPurchase::usePowerup()
{
    QZPScreen* running = QZPScreen::runningScreen();
    // The running game field takes precedence; only off the field are coins paid or inventory
    // kept.
    if (running && running->isGameField() && QZPScreenNavigator::shared()->gameField()) {
        running->givePowerup(m_asset, true);
    } else if (m_asset && m_asset->powerupType() == "kPowerupCoin") {
        QZPScoreRecord& global = scoreRecordFor("");
        global.coins.add(m_asset->rewardCoins());
        global.points.add(m_asset->rewardPoints());
    } else if (m_asset) {
        // Nothing can use it here: keep it for later instead of losing it.
        QZPSettingsController* progress = QZPSettingsController::shared();
        // For example, 2 owned plus a quantity of 3 stores 5.
        progress->setInventoryAmount(m_asset, progress->inventoryAmount(m_asset) + m_purchaseModel->quantity());
    }
}

void QZPObjectButtonPurchase::buy()
{
    if (!m_purchaseModel) return;
    // Holds a reference to the button for the rest of the call, since the steps below may remove
    // it from its screen.
    engine::RefPtr<engine::CCObject> keep(this);
    // Nothing is delivered or marked when the coins don't suffice; the steps after the block still
    // run.
    if (CoinPurse::pay(m_purchaseModel->price())) {
        const std::string type = m_purchaseModel->type();
        QZPSettingsController* progress = QZPSettingsController::shared();
        if (m_purchaseModel->buyAndUse()) {
            if (type == "kPurchasePowerup")
                usePowerup();
            else if (type == "kPurchaseRemoveAds")
                purchaseCompleted(kCoinPurchase);
        } else if (m_asset) {
            progress->setInventoryAmount(m_asset, progress->inventoryAmount(m_asset) + m_purchaseModel->quantity());
        }
        progress->save();
        markBought();
    }
    StoreLookup::playEffect(m_purchaseModel->purchaseCompleteSound());
    if (m_rewarded) {
        // A rewarded purchase sets the interstitial counter of every screen model back to zero.
        for (QZModelScreen* screen : QZModelController::sharedInstance()->modelsOfClassAs<QZModelScreen>("QZModelScreen"))
            screen->setInterstitialCounter(0);
    }
    if (auto* layer = dynamic_cast<QZPScreenUi*>(QZPScreenNavigator::shared()->currentUiLayer()))
        layer->refreshUnlockCharacterButton();
}

void QZPObjectButtonPurchase::purchaseCompleted(const std::string& productId)
{
    if (!m_purchaseModel) return;
    engine::RefPtr<engine::CCObject> keep(this);
    // Marks first, so a one-time button is hidden and its flag cleared before the goods are handed
    // over.
    markBought();
    debugLog("[QZPObjectButtonPurchase] purchase did comlete: %s", productId.c_str());
    const std::string type = m_purchaseModel->type();
    QZPSettingsController* progress = QZPSettingsController::shared();
    // A power-up is given only when the completed product id matches the model's store identifier.
    if (type == "kPurchasePowerup" && m_purchaseModel->storeIdentifier() == productId) {
        if (m_purchaseModel->buyAndUse())
            usePowerup();
        else if (m_asset)
            progress->setInventoryAmount(m_asset, progress->inventoryAmount(m_asset) + m_purchaseModel->quantity());
    }
    if (type == "kPurchaseRemoveAds") {
        progress->setAdsRemoved(true);
        hideAndDisable();
        // The running screen, if any, is told to take its advertisements down now.
        if (QZPScreen* running = QZPScreen::runningScreen()) running->removeAds();
    }
    progress->save();
    if (productId != kCoinPurchase) StoreLookup::playEffect(m_purchaseModel->purchaseCompleteSound());
}
