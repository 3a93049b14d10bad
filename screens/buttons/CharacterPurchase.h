#pragma once
// Unlocking and selecting characters by their index in the store, as the
// character-unlock button and the character selector do it.

namespace CharacterPurchase {

// False for an index outside the store's characters.
bool isUnlocked(int index);
// Unlocks and selects the character in the progress store and saves it;
// nothing for an index outside the store's characters.
void unlockAndSelect(int index);

} // namespace CharacterPurchase
