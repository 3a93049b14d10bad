#pragma once
// A portal: a character that touches it is held, and the next update sends
// a fresh copy of it to every other portal of the same group within the
// search radius (the game field makes the copies after the physics step).
// Afterwards the input character is removed ("Delete Input Object") and the
// portal goes away ("Single Use"); with both off the portal keeps holding
// the character and sends it only once until it captures again.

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
    void setState(int state) override;
    // Only sends while a character is held: no components, no body sync.
    void update(float dt) override;

    float group() const;
    QZPObjectAsset* heldObject() const { return m_held; }
    // Called when the held character is removed.
    void objectRemoved();

private:
    void letGoOfHeld();
    int sendHeld();

    QZModelObjectAssetTeleport* m_teleportModel;
    QZPObjectAsset* m_held = nullptr; // not retained: its removal listener clears it
    bool m_sent = false; // the held character was sent already
};
