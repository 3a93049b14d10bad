#pragma once
// The copies the field made for teleports, by group: a group has at most
// `kLimit` of them alive at once, so that a dense group of entry portals
// cannot fill the world with copies of copies. A group's refusals are told
// once for the field's life: a full group refuses at every capture, many
// times a frame, and every copy it refuses is a new object.

#include "engine/base/RefPtr.h"
#include "objects/QZPObject.h"

#include <set>
#include <vector>

class TeleportCopies {
public:
    static constexpr int kLimit = 32;

    // The copies of `group` still in the world.
    int liveCount(float group);
    void add(float group, QZPObject* copy);
    // Forgets the copies (a new level); the refusals told stay told.
    void clear() { m_copies.clear(); }
    // Whether this is the first refusal in `group`.
    bool firstRefusal(float group) { return m_refused.insert(group).second; }

private:
    struct Copy {
        float group;
        engine::RefPtr<QZPObject> object;
    };
    // Forgets the copies that left the world or were removed.
    void dropGone();

    std::vector<Copy> m_copies;
    std::set<float> m_refused; // the groups whose refusal was told
};
