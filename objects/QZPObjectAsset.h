#pragma once
// The runtime object of a placed asset model: transform from the model,
// behaviour components from the asset, a Box2D body from the asset's
// collision shape, contact handlers that the contact listener calls, the
// per-frame sync of node and body, the idle sound by distance, waking and
// sleeping by distance, keyed state animations and overlay animations.
// Every placed kind of game object derives from it. Also the object factory
// and the contact-damage rule characters and units share.
//
// Contact handlers run inside the physics step: they only request changes
// (requestKill, pending states) that the next update applies.

#include "engine/base/CCGeometry.h"
#include "objects/QZPObject.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class b2Contact;
class b2Fixture;
struct b2FixtureDef;
struct b2Manifold;
class QZFixtureDefinition;
class QZModelObjectAsset;
class QZModelSound;
class QZPGameplaySettings;

enum QZPDestroyType : int {
    kDestroyNo = 0,
    kDestroyCollision = 1,
    kDestroyEnemyCollision = 2,
    kDestroyAllCollision = 3,
};
enum QZPWakeUpType : int { kNoWakeup = 0, kTimeBasedWakeup = 1, kCollisionBasedWakeup = 2 };
enum QZPSleepType : int { kNoSleep = 0, kDistanceBasedSleep = 1 };
enum QZPAssetObjectType : int {
    kNoObjectType = 0,
    kPlatformObjectType = 1,
    kEnemyObjectType = 2,
    kDecorationObjectType = 3,
};

class QZPObjectAsset : public QZPObject {
public:
    // Listener kinds: fired once on removal (state 5), or on every begin contact.
    enum ListenerType { kListenerRemoved = 0, kListenerBeginContact = 1 };
    // (target, this object, the other object or null)
    using ListenerCallback = std::function<void(engine::CCObject* target, QZPObjectAsset* self, QZPObjectAsset* other)>;

    // A new autoreleased runtime object for a placed object model, or null.
    static QZPObjectAsset* createObjectForModel(QZModel* model);
    // The maker of one kind (a new autoreleased object or null). `ownsModel`
    // is set for a placed model the factory made at run time.
    using Maker = std::function<QZPObjectAsset*(QZModelObjectAsset* model, bool ownsModel)>;
    // The kinds register by their model's exact class name (QZPObjectKinds).
    static void registerKind(const std::string& className, Maker maker);
    static void unregisterKind(const std::string& className);

    // The model is not owned. `ownedModel` is for models made at run time
    // (a placed character made for the selected character): the object keeps
    // a reference and releases it when it goes.
    explicit QZPObjectAsset(QZModelObjectAsset* model, bool ownedModel = false);
    ~QZPObjectAsset() override;

    // --- the asset object's slots, in this order
    // Static body from the collision shape (see the .cpp for when none is made).
    virtual void createBody(QZPPhysicsWorld& world, bool placed);
    // Calls every begin-contact listener with the other object.
    virtual void beginContact(QZPObjectAsset* other, b2Contact* contact, bool fromListener);
    virtual void endContact(QZPObjectAsset* other, b2Contact* contact);
    virtual void preSolve(QZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold);
    // The velocity takes this direction at its current length.
    virtual void setMovementDirection(float x, float y);
    virtual void spawnChild() {}
    virtual float wakeUpDistance() const { return 1000.0f; }
    virtual float sleepDistance() const { return 0.0f; }
    virtual void updateObjectRect() {}
    virtual bool isSolid() const { return true; }
    virtual void setOpacityFactor(float factor) { m_opacityFactor = factor; }
    // The lowest key plays; among equal keys the newest.
    virtual void addStateAnimation(int key, engine::CCNode* animation);
    virtual void removeStateAnimation(int key, engine::CCNode* animation);
    virtual void addOverlayAnimation(engine::CCNode* animation);
    virtual void removeOverlayAnimation(engine::CCNode* animation);
    // Whether hits on this object count double (a character's invulnerability
    // turns its contact damage to 99).
    virtual bool isInvulnerable() const { return false; }

    void update(float dt) override;
    void setState(int state) override;
    void setVisible(bool visible) override;
    QZModel* model() const override;
    void forgetBody() override;

    QZModelObjectAsset* assetModel() const { return m_model; }
    int objectType() const { return m_objectType; }
    bool collidesWithCharacter() const { return m_collidesWithCharacter; }
    int destroyType() const { return m_destroyType; }
    int wakeUpType() const { return m_wakeUpType; }
    int sleepType() const { return m_sleepType; }
    bool movesLinearly() const { return m_movesLinearly; }
    float angularSpeed() const { return m_angularSpeed; }
    void setAngularSpeed(float speed) { m_angularSpeed = speed; }
    // Logic objects edit a linear mover's velocity from outside.
    void setMoverVelocity(const engine::CCPoint& value) { m_velocity = value; }
    const engine::CCPoint& velocity() const { return m_velocity; }
    bool isAsleep() const { return m_asleep; }
    float travelled() const { return m_travelled; }
    bool isDrivenByParent() const { return m_drivenByParent; }
    void setDrivenByParent(bool driven) { m_drivenByParent = driven; }
    int sectionId() const { return m_sectionId; }
    void setSectionId(int id) { m_sectionId = id; }
    void requestKill() { m_killRequested = true; }
    bool isKillRequested() const { return m_killRequested; }
    bool isSpawning() const { return m_spawning; }
    void setSpawning(bool spawning);
    float spawnCooldown() const { return m_spawnCooldown; }
    float opacityFactor() const { return m_opacityFactor; }
    int idleSoundId() const { return m_idleSoundId; }
    QZModelSound* idleSound() const { return m_idleSound.get(); }

    void addListener(int type, engine::CCObject* target, ListenerCallback callback);
    // Removes the first listener of that target.
    void removeListener(const engine::CCObject* target);
    size_t listenerCount() const { return m_listeners.size(); }

    engine::CCNode* currentStateAnimation() const { return m_current.animation; }
    int currentStateKey() const { return m_current.key; }
    size_t stateAnimationCount() const { return m_stateAnimations.size(); }
    bool hasOverlayAnimation(const engine::CCNode* animation) const;
    std::vector<engine::CCNode*> overlayAnimations() const;

    // The main fixture: the one the body was made with, or the one swapped
    // in for it. Components swap a shape of their own in and put the asset's
    // shape back through these, never by reaching into the body's list; a
    // replacement keeps the filter, sensor flag, density, friction and
    // restitution of the fixture it replaces. Only the holder of the swapped
    // fixture puts the asset's shape back, so components that swap in turn
    // never destroy each other's fixtures. Both answer false and change
    // nothing without a body, a main fixture or a shape, or while the world
    // is locked.
    b2Fixture* mainFixture() const;
    const void* mainFixtureHolder() const { return m_mainFixtureHolder; }
    bool swapMainFixture(const QZFixtureDefinition& definition, const void* holder);
    // When `holder` still holds the main fixture: the asset's own shape at
    // the current scale takes its place (none when the shape gives none).
    bool restoreMainFixture(const void* holder);

    // Signed distance along the game direction from the characters' average
    // position to the object.
    float distanceAlongGameDirection() const;
    // The same from the window centre in layer space; 0 without a layer.
    float distanceFromScreenCentre() const;
    // Starts, fades and stops the looping idle sound by distance.
    void updateIdleSound(float dt);

    // Damage from the attacker to the victim by the attacker's destroy type.
    static void applyContactDamage(QZPObjectAsset* attacker, QZPObjectAsset* victim);

protected:
    // Fields the kinds fill from their own models.
    void setCollidesWithCharacter(bool value) { m_collidesWithCharacter = value; }
    void setDestroyType(int value) { m_destroyType = value; }
    void setWakeUpType(int value) { m_wakeUpType = value; }
    void setSleepType(int value) { m_sleepType = value; }
    void setObjectType(int value) { m_objectType = value; }
    void setVelocity(const engine::CCPoint& value) { m_velocity = value; }
    void setMovesLinearly(bool value) { m_movesLinearly = value; }
    void setAsleep(bool value) { m_asleep = value; }
    void setSpawnCooldown(float value) { m_spawnCooldown = value; }
    void setResetCooldownOnTrigger(bool value) { m_resetCooldownOnTrigger = value; }
    // Clears a kill request and answers whether there was one (kinds with
    // their own update act on it themselves).
    bool takeKillRequest()
    {
        const bool requested = m_killRequested;
        m_killRequested = false;
        return requested;
    }
    QZPGameplaySettings* settings() const;
    // Makes the static body and its fixture; kinds that build their own
    // body type call it with another type. Null when no body is made.
    b2Body* createAssetBody(QZPPhysicsWorld& world, bool placed, int bodyType);
    // For kinds that make their body's fixture themselves.
    void setMainFixture(b2Fixture* fixture);
    // What the destructor does for the asset part: removal listeners, body,
    // idle sound, animations. Idempotent; kinds call it from their own
    // destructor after their own clean-up.
    void tearDown();

private:
    struct Listener {
        unsigned long long serial;
        int type;
        engine::CCObject* target;
        ListenerCallback callback;
    };
    struct StateEntry {
        int key = 0;
        engine::CCNode* animation = nullptr;
    };

    static void startAnimation(engine::CCNode* animation);
    void syncBody(float dt);
    void fireListeners(int type, QZPObjectAsset* other);
    bool hasListener(unsigned long long serial) const;
    float distanceFrom(const engine::CCPoint& centre, const engine::CCPoint& position) const;
    // The defaults the body's own fixture is made with.
    void applyFixtureDefaults(b2FixtureDef& def) const;
    bool replaceMainFixture(const b2FixtureDef& shapeDefinition);

    int m_idleSoundId = -1;
    bool m_collidesWithCharacter = false;
    int m_destroyType = kDestroyNo;
    int m_wakeUpType = kNoWakeup;
    int m_sleepType = kNoSleep;
    float m_angularSpeed = 0;
    engine::CCPoint m_velocity;
    bool m_movesLinearly = false;
    bool m_asleep = false;
    float m_travelled = 0;
    bool m_drivenByParent = false;
    bool m_spawning = false;
    float m_spawnCooldown = 0;
    bool m_resetCooldownOnTrigger = true;
    int m_sectionId = 0;
    int m_objectType = kNoObjectType;
    QZModelObjectAsset* m_model;
    bool m_ownsModel;
    bool m_killRequested = false;
    bool m_tornDown = false;
    std::multimap<int, engine::RefPtr<engine::CCNode>> m_stateAnimations;
    StateEntry m_current;
    std::vector<engine::RefPtr<engine::CCNode>> m_overlayAnimations;
    // Held: at exit the store frees its models before the objects go, and
    // the destructor still stops the sound.
    engine::RefPtr<QZModelSound> m_idleSound;
    std::vector<Listener> m_listeners;
    unsigned long long m_nextListenerSerial = 0;
    float m_opacityFactor = 1.0f;
    b2Fixture* m_mainFixture = nullptr;
    const void* m_mainFixtureHolder = nullptr;
};
