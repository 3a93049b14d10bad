#pragma once
// Base of the behaviour components a runtime object owns: made from a
// component model by `create`, given its owner, updated every frame and told
// of the owner's state changes and transform edits. The owner holds the one
// reference and drops it when it goes; the owner pointer is not retained.

#include "engine/base/CCObject.h"

class QZModel;
class QZPObject;

// What contact damage asks of a health component.
class QZPHealthTarget {
public:
    virtual ~QZPHealthTarget() = default;
    // True when the hit counted (not inside the invulnerable time).
    virtual bool damage(int amount, float invulnerableSeconds) = 0;
    virtual int health() const = 0;
    // Starts the death delay once.
    virtual void startDeathTimer() = 0;
};

class QZComponent : public engine::CCObject {
public:
    // The runtime component for a component model (exact class name), with
    // one reference for the caller; null for any other class and for null.
    static QZComponent* create(QZModel* model);

    // Called by the owner once per frame.
    void update(float dt) override { (void)dt; }
    virtual void initWithModel(QZModel* model) { (void)model; }
    virtual void setObject(QZPObject* object) { m_object = object; }
    // After the owner's state was set.
    virtual void stateChanged() {}
    // After the owner's transform was edited from outside the physics.
    virtual void onTransformEdited() {}
    virtual void setActive(bool active) { m_active = active; }
    virtual bool isActive() const { return m_active; }

    // Puts back an active flag copied from another object's component (a
    // teleported object's replacement); a move component keeps the body's
    // velocity on this path.
    virtual void restoreActive(bool active) { setActive(active); }
    // The health side of the component, null for every other kind.
    virtual QZPHealthTarget* healthTarget() { return nullptr; }

    QZPObject* object() const { return m_object; }

protected:
    QZComponent() = default;

private:
    bool m_active = false;
    QZPObject* m_object = nullptr;
};
