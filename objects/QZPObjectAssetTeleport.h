#pragma once
// A portal: a character that touches it is held, and the next update sends
// a fresh copy of it to every other portal of the same group within the
// search radius (the game field makes the copies after the physics step).
// Afterwards the input character is removed ("Delete Input Object") and the
// portal goes away ("Single Use"); with both off the portal keeps holding
// the character and sends it only once until it captures again.
// A copy the field made at a portal is not captured by that portal's group
// while it still touches the portal it came out of (from its first step
// there until its last contact with the portal's sensor ends): copies
// arriving on other entry portals of a dense group would otherwise be sent
// on without end. Once it has left, touching a portal of the group again
// is a new entry, so a loop back into an entry portal takes it every time.

#include "engine/base/RefPtr.h"
#include "objects/QZPObjectAssetTrigger.h"

#include <vector>

class QZModelObjectAssetTeleport;

class QZPObjectAssetTeleport : public QZPObjectAssetTrigger {
public:
    static QZPObjectAssetTeleport* create(QZModelObjectAsset* model, bool ownsModel = false);
    // The portals among the children of the world node whose type is
    // exactly teleport and whose group equals `group`, in child order.
    static std::vector<QZPObject*> teleportsInGroup(engine::CCNode* worldNode, float group);

    QZPObjectAssetTeleport(QZModelObjectAssetTeleport* model, bool ownsModel);
    ~QZPObjectAssetTeleport() override;

    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;
    void endContact(QZPObjectAsset* other, b2Contact* contact) override;
    void setState(int state) override;
    // Only sends while a character is held: no components, no body sync.
    void update(float dt) override;

    float group() const;
    QZPObjectAsset* heldObject() const { return m_held; }
    // Called when the held character is removed.
    void objectRemoved();
    // The field made this copy here: the group leaves it alone for now.
    void addArrival(QZPObject* copy);
    // Whether `object` arrived here and has not stopped touching this portal.
    bool isFreshArrival(const QZPObject* object) const;

private:
    void letGoOfHeld();
    // Queues the held character to every other portal of the group in reach:
    // how many there are, and how many copies the field took.
    struct Sent {
        int targets = 0;
        int accepted = 0;
    };
    Sent sendHeld();
    bool arrivedFreshlyInGroup(const QZPObject* object) const;
    // Counts a physics contact of an arrival with this portal beginning
    // (+1) or ending (-1).
    void countTouch(const QZPObject* object, int change);
    // Outside the step: forgets the arrivals no longer touching this portal
    // (releasing one may free it, which the step must not see).
    void dropDepartedArrivals();

    struct Arrival {
        engine::RefPtr<QZPObject> copy;
        int touches = 0;   // contacts with this portal's fixtures going on
        bool left = false; // its last contact ended: fresh no more
    };

    QZModelObjectAssetTeleport* m_teleportModel;
    QZPObjectAsset* m_held = nullptr; // not retained: its removal listener clears it
    bool m_sent = false; // the held character was sent already
    std::vector<Arrival> m_arrivals; // copies made here, still touching it
};
