#pragma once
// Base of every object that lives on the game field: an engine node with a
// state, kind flags, an optional Box2D body in the field's world, the layer
// it was added to and the behaviour components it owns. Its update applies a
// pending state, runs the components, then the child objects, drops children
// that finished, and decides the node's visibility.

#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "objects/gameplay/QZPInputTargets.h"

#include <vector>

class b2Body;
class QZComponent;
class QZModel;
class QZPPhysicsWorld;

enum QZPObjectState : int {
    kObjectStateNormal = 0,
    kObjectStateActive = 1,
    kObjectStateShooting = 2,
    kObjectStateJumping = 3,
    kObjectStateDying = 4,
    kObjectStateRemoved = 5,
};

// Bit flags; the game field tests them both for equality and by mask.
enum QZPObjectType : int {
    kObjectTypeCharacter = 0x1,
    kObjectTypeUnit = 0x2,
    kObjectTypePowerup = 0x4,
    kObjectTypeBackground = 0x8,
    kObjectTypeSpawned = 0x10,
    kObjectTypeEffect = 0x20,
    kObjectTypeText = 0x40,
    kObjectTypeTrigger = 0x80,
    kObjectTypeTeleport = 0x100,
    kObjectTypeOnPath = 0x200,
    kObjectTypeGroup = 0x400,
    kObjectTypeMirror = 0x800,
};

class QZPObject : public engine::CCNode, public QZPBodyHandle {
public:
    QZPObject();
    ~QZPObject() override;

    // --- the object's own slots, in this order
    // Tells every component that the transform was edited from outside the physics.
    virtual void onTransformEdited();
    virtual void restart() {}
    // Stores the state, then tells every component in list order.
    virtual void setState(int state);
    // 100 x 100 centred on the position in layer space.
    virtual engine::CCRect objectRect() const;
    virtual void wakeUp() {}
    // The broad-phase box of the body's first fixture in metres; the zero
    // rectangle without a body, fixture or live proxy.
    virtual engine::CCRect physicsAABB() const;
    virtual void setSpawner(bool spawner) { m_spawner = spawner; }
    virtual void setLayer(engine::CCNode* layer) { m_layer = layer; }
    virtual void setTypeFlags(int flags) { m_typeFlags = flags; }
    virtual bool isOnScreen() const;
    virtual QZModel* model() const { return nullptr; }
    virtual bool castsShadow() const { return false; }
    virtual void setInteractionEnabled(bool enabled) { m_interactionEnabled = enabled; }
    // Whether the object's own drive (its motors) still moves it; a
    // defeated character is no longer driven.
    virtual bool isDriven() const { return true; }

    // Pending state, components, child objects (finished ones dropped), visibility.
    void update(float dt) override;

    int state() const { return m_state; }
    int typeFlags() const { return m_typeFlags; }
    bool isSpawner() const { return m_spawner; }
    bool isAwake() const { return m_awake; }
    bool isInteractionEnabled() const { return m_interactionEnabled; }
    b2Body* body() const { return m_body; }
    b2Body* physicsBody() const override { return m_body; }
    engine::CCNode* layer() const { return m_layer; }
    // A copy: components may be added or dropped while a caller walks it.
    std::vector<QZComponent*> components() const;
    // Applied by setState at the start of the next update; -1 none. Contact
    // handlers use it, since they run inside the physics step.
    void setPendingState(int state) { m_pendingState = state; }
    int pendingState() const { return m_pendingState; }
    // The first health component, or null.
    QZComponent* healthComponent() const;
    // The i-th component takes the active flag of other's i-th component.
    void copyComponentStates(const QZPObject& other);
    int outerZOrder() const;

    // The world the body lives in; null without a body.
    QZPPhysicsWorld* physicsWorld() const { return m_world; }
    // Called by the world before it goes (after it let go of the object) and
    // by the field when it releases the body: the caller destroys the body,
    // or it goes with the world.
    virtual void forgetBody();

protected:
    // Takes over the creator's reference of a component made by QZComponent::create.
    void adoptComponent(QZComponent* component);
    // Deletes the components now (subclass destructors may need them gone first).
    void clearComponents();
    // Registers the body with its world so that either side can go first.
    void attachBody(b2Body* body, QZPPhysicsWorld* world);
    // Destroys the body through its world (after the step when the world is locked).
    void destroyBody();
    void setAwake(bool awake) { m_awake = awake; }
    void setStateValue(int state) { m_state = state; }
    // The position in layer space (through world space when the parent is not the layer).
    engine::CCPoint positionInLayer() const;

private:
    int m_state = kObjectStateNormal;
    int m_typeFlags = 0;
    bool m_spawner = false;
    bool m_awake = false;
    b2Body* m_body = nullptr;
    QZPPhysicsWorld* m_world = nullptr;
    engine::CCNode* m_layer = nullptr;
    std::vector<engine::RefPtr<QZComponent>> m_components;
    int m_pendingState = -1;
    bool m_interactionEnabled = true;
};
