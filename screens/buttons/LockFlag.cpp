#include "screens/buttons/LockFlag.h"

#include "services/QZPProgressTables.h"

bool LockFlag::locked() const
{
    // emplace enters true only for a new key; an existing value is returned unchanged.
    return gLockStates.emplace(m_key, true).first->second;
}

void LockFlag::setLocked(bool locked) const
{
    gLockStates[m_key] = locked;
}
