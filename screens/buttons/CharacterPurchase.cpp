/*
 * Connects a character's purchase settings to the services that unlock it. The progress store
 * holds lock and selection state; the purchase bridge, the ad controller or the platform link
 * opener takes the payment. Both index functions ask the store lookup first and do nothing for an
 * index it does not know.
 */
#include "screens/buttons/CharacterPurchase.h"

#include "model/catalogue/QZModelAssetCharacter.h"
#include "screens/buttons/StoreLookup.h"
#include "services/QZAdController.h"
#include "services/QZPSettingsController.h"
#include "services/QZPlatformServices.h"
#include "services/QZPurchaseBridge.h"

namespace CharacterPurchase {

bool isUnlocked(int index)
{
    if (!StoreLookup::characterAt(index)) return false;
    // The cast to unsigned happens only after characterAt has accepted the index.
    return QZPSettingsController::shared()->isCharacterUnlocked(static_cast<unsigned int>(index));
}

void unlockAndSelect(int index)
{
    if (!StoreLookup::characterAt(index)) return;
    QZPSettingsController* progress = QZPSettingsController::shared();
    progress->unlockCharacter(static_cast<unsigned int>(index));
    progress->setSelectedCharacter(index);
    progress->save();
}

Start begin(const QZModelAssetCharacter& character, engine::CCObject* target, QZPurchaseCallback purchased,
            QZRewardedVideoCallback rewarded)
{
    const std::string method = character.purchaseMethod();
    if (method == "kInGameCurrency") return Start::kPayWithCoins;
    if (method == "kInAppPurchase") {
        const std::string product = character.storeIdentifier();
        if (product.empty()) return Start::kNothing;
        // The callback is registered before the request is made, so the answer finds its target.
        QZPurchaseBridge::shared()->setCallback(target, purchased);
        QZPurchaseBridge::shared()->purchase(product);
        return Start::kAsked;
    }
    if (method == "kRewardedVideos") {
        QZAdController::shared()->setRewardedVideoCallback(target, rewarded);
        QZAdController::shared()->showRewardedVideo();
        return Start::kAsked;
    }
    if (method == "kWebLink") {
        const std::string link = character.webLink();
        if (!link.empty()) QZPlatformServices::shared()->openUrl(link);
        // kWebLink is answered even when the link is empty and nothing was opened.
        return Start::kWebLink;
    }
    return Start::kNothing;
}

} // namespace CharacterPurchase
