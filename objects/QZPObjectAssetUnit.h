#pragma once
// The runtime object of a placed unit: platforms, physics objects, enemies,
// bullets and decorations. It reads its kind, movement, collision and
// destroy rules from its model, moves as a linear mover or as a dynamic body
// with a randomised start velocity, wakes and sleeps by distance or by a
// character's touch, can be an invisible spawner of copies of itself on
// input actions, lets partners pass one-way platforms, and applies the
// position and rotation edits logic objects queue for it.
//
// A unit may have no body (no idle animation, no shape, scale 0, or a
// resting decoration): every body step is then skipped.
//
// Construction, states and looks (QZPObjectAssetUnit.cpp), contacts and
// one-way platforms (QZPObjectAssetUnitContacts.cpp), per-frame work,
// waking and spawning (QZPObjectAssetUnitUpdate.cpp).

#include "engine/base/RefPtr.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPInputTargets.h"

#include <string>
#include <vector>

class QZModelObjectAssetUnit;
class QZPAnimationObject;

class QZPObjectAssetUnit : public QZPObjectAsset, public QZPSpawnerHandle {
public:
    // The object factory's maker for "QZModelObjectAssetUnit".
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);

    explicit QZPObjectAssetUnit(QZModelObjectAssetUnit* model);
    ~QZPObjectAssetUnit() override;

    // --- overrides
    void setState(int state) override;
    engine::CCRect objectRect() const override;
    void wakeUp() override;
    void setSpawner(bool spawner) override;
    void setTypeFlags(int flags) override;
    bool castsShadow() const override { return collidesWithCharacter(); }
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener) override;
    void endContact(QZPObjectAsset* other, b2Contact* contact) override;
    void preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void spawnChild() override;
    float wakeUpDistance() const override;
    float sleepDistance() const override;
    void updateObjectRect() override;
    bool isSolid() const override { return m_solid; }
    void setOpacityFactor(float factor) override;
    void setVisible(bool visible) override;
    void update(float dt) override;
    // QZPSpawnerHandle: the hub switches spawning with the held action.
    void setSpawning(bool spawning) override { QZPObjectAsset::setSpawning(spawning); }

    // Logic edits for the next update; modes "kAdd", "kMultiply", "kReplace".
    void setPendingEditX(float value, const std::string& mode);
    void setPendingEditY(float value, const std::string& mode);
    void setPendingEditRotation(float value, const std::string& mode);

    // Whether `normal` (the partner's side, in the unit's frame; (0, 0) for
    // none) blocks the partner on a one-way platform.
    bool isOneWayBlocked(const QZPObjectAsset* other, engine::CCPoint normal) const;

    QZModelObjectAssetUnit* unitModel() const { return m_unitModel; }
    QZPAnimationObject* mainAnimation() const { return m_main.get(); }
    QZPAnimationObject* destroyAnimation() const { return m_destroy.get(); }
    const engine::CCRect& localRect() const { return m_localRect; }
    bool isWakeUpPending() const { return m_pendingWakeUp; }
    // Partners passing through right now, once per begin contact.
    const std::vector<QZPObjectAsset*>& oneWayPartners() const { return m_oneWayPartners; }

private:
    struct Edit {
        float value = 0;
        std::string mode = "kNone";
    };

    engine::RefPtr<QZPAnimationObject> makeAnimation(QZModel* animation);
    void destroyAnimationDidEnd();
    void applyWakeUp();
    void applyEdits();
    void addPartner(QZPObjectAsset* other);
    void removePartner(QZPObjectAsset* other);
    void forgetPartner(QZPObjectAsset* other);
    static float applyEdit(float current, const Edit& edit);

    QZModelObjectAssetUnit* m_unitModel;
    // The model, its asset and their parts: spawned copies and models made at
    // run time (a character's shooter) live as long as their units.
    std::vector<engine::RefPtr<QZModel>> m_keep;
    int m_wakeUpSoundId = -1;
    int m_deathSoundId = -1;
    engine::RefPtr<QZPAnimationObject> m_main;
    engine::RefPtr<QZPAnimationObject> m_destroy;
    engine::CCRect m_localRect;
    bool m_pendingWakeUp = false;
    bool m_solid = true;
    std::vector<QZPObjectAsset*> m_oneWayPartners; // each holds a removal listener of ours
    Edit m_editX;
    Edit m_editY;
    Edit m_editRotation;
    bool m_registeredForAction = false;
};
