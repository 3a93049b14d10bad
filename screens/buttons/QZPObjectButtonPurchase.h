#pragma once
// The purchase button: buys a power-up or the removal of advertisements with
// coins, an in-app purchase or a rewarded video (the screen's press handler
// picks the way), optionally only once. A one-time purchase is remembered in
// the global lock states under the model's name.

#include "screens/QZPObjectButton.h"
#include "screens/QZPShopButtons.h"
#include "screens/buttons/LockFlag.h"

#include <optional>
#include <string>

class QZModelObjectButtonPurchase;

class QZPObjectButtonPurchase : public QZPObjectButton, public QZPPurchaseButtonHandle {
public:
    // What a coin purchase of "kPurchaseRemoveAds" with "Buy And Use" hands on
    // as its product id.
    static const char* const kCoinPurchase; // "non IAP purchase"

    static QZPObjectButtonPurchase* create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled);

    void setModel(QZModelObjectButton* model) override;
    void update(float dt) override;

    // QZPPurchaseButtonHandle
    void buy() override;
    void purchaseCompleted(const std::string& productId) override;

    QZModelObjectButtonPurchase* purchaseModel() const { return m_purchaseModel; }
    QZModelAssetPowerup* powerupAsset() const { return m_asset; }

private:
    QZPObjectButtonPurchase() = default;
    void markBought();
    void hideAndDisable();
    // "Buy And Use" of a power-up: used on the running game field, else a
    // coin power-up pays its rewards and any other goes to the inventory.
    void usePowerup();

    QZModelObjectButtonPurchase* m_purchaseModel = nullptr; // not retained: the user object holds it
    QZModelAssetPowerup* m_asset = nullptr;                 // the store holds it
    bool m_rewarded = false;
    std::optional<LockFlag> m_purchaseFlag; // one-time purchases only
};
