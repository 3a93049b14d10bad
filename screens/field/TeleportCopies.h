#pragma once
// The copies the field made for teleports, by group: a group has at most
// `kLimit` of them alive at once, so that a dense group of entry portals
// cannot fill the world with copies of copies.

#include "engine/base/RefPtr.h"
#include "objects/QZPObject.h"

#include <vector>

class TeleportCopies {
public:
    static constexpr int kLimit = 32;

    // The copies of `group` still in the world.
    int liveCount(float group);
    void add(float group, QZPObject* copy);
    void clear() { m_copies.clear(); }

private:
    struct Copy {
        float group;
        engine::RefPtr<QZPObject> object;
    };
    // Forgets the copies that left the world or were removed.
    void dropGone();

    std::vector<Copy> m_copies;
};
