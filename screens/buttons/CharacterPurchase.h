#pragma once
// Unlocking and selecting characters by their index in the store, as the
// character-unlock button and the character selector do it.

#include "services/QZPServiceCallbacks.h"

class QZModelAssetCharacter;

namespace CharacterPurchase {

// False for an index outside the store's characters.
bool isUnlocked(int index);
// Unlocks and selects the character in the progress store and saves it;
// nothing for an index outside the store's characters.
void unlockAndSelect(int index);

// How a character's unlock went on after `begin`.
enum class Start {
    kPayWithCoins, // the caller pays with coins and unlocks
    kAsked,        // an in-app purchase or a rewarded video called the target back
    kWebLink,      // the link was opened (when there is one): the caller waits 10 updates
    kNothing,      // no store identifier, or a method that unlocks nothing
};
// Starts the unlock by the character's purchase method.
Start begin(const QZModelAssetCharacter& character, engine::CCObject* target, QZPurchaseCallback purchased,
            QZRewardedVideoCallback rewarded);

} // namespace CharacterPurchase
