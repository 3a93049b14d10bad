#include "screens/buttons/CharacterPurchase.h"

#include "screens/buttons/StoreLookup.h"
#include "services/QZPSettingsController.h"

namespace CharacterPurchase {

bool isUnlocked(int index)
{
    if (!StoreLookup::characterAt(index)) return false;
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

} // namespace CharacterPurchase
