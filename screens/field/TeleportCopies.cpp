/*
 * Keeps the teleport copies by group so queueTeleport can count the live ones. liveCount prunes
 * first, so a count covers only copies still in play.
 */
#include "screens/field/TeleportCopies.h"

#include <algorithm>

int TeleportCopies::liveCount(float group)
{
    dropGone();
    return static_cast<int>(
        std::count_if(m_copies.begin(), m_copies.end(), [group](const Copy& copy) { return copy.group == group; }));
}

void TeleportCopies::add(float group, QZPObject* copy)
{
    if (copy) m_copies.push_back({group, engine::RefPtr<QZPObject>(copy)});
}

void TeleportCopies::dropGone()
{
    m_copies.erase(std::remove_if(m_copies.begin(), m_copies.end(),
                                  [](const Copy& copy) {
                                      // The copies are retained, so an object can still be checked
                                      // after it has left its parent.
                                      return !copy.object->getParent() ||
                                             copy.object->state() == kObjectStateRemoved;
                                  }),
                   m_copies.end());
}
