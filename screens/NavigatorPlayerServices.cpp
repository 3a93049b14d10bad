/*
 * Forwards player-service calls to the shared navigator and settings controller, and hands out
 * references into the global lock-state map.
 */
#include "screens/NavigatorPlayerServices.h"

#include "screens/QZPScreenNavigator.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"

int NavigatorPlayerServices::destinationSectionId() const
{
    return QZPScreenNavigator::shared()->destinationSectionId();
}

int NavigatorPlayerServices::nextSectionId(int sectionId) const
{
    return QZPScreenNavigator::shared()->nextSectionId(sectionId);
}

void NavigatorPlayerServices::unlockCharacter(int index)
{
    if (index < 0) return;
    QZPSettingsController::shared()->unlockCharacter(static_cast<unsigned int>(index));
}

void NavigatorPlayerServices::saveProgress() { QZPSettingsController::shared()->save(); }

// try_emplace inserts true only for an absent key and leaves an existing state untouched. Callers
// change the stored state through the returned reference.
bool& NavigatorPlayerServices::lockStateRef(const std::string& key)
{
    // A key never seen is entered as locked.
    return gLockStates.try_emplace(key, true).first->second;
}
