#pragma once
// A mouse joint described as the game describes it: a frequency and a
// damping ratio. Box2D 2.4 takes stiffness and damping instead, which
// depend on the mass of the pulled body, so they are worked out from it and
// worked out again whenever that mass changes (2.3 did it every step).

class b2Body;
class b2MouseJoint;
class QZPPhysicsWorld;

class QZPMouseJoint {
public:
    struct Def {
        float maxForce = 10000.0f;
        float frequencyHz = 10.0f;
        float dampingRatio = 1.0f;
    };

    // A static anchor body at the origin and a joint from it to `body`,
    // pulling toward `target` (metres). Nothing when the world is locked or
    // the body is missing.
    bool create(QZPPhysicsWorld& world, b2Body* body, float targetX, float targetY, const Def& def);
    // Destroys the anchor body (and the joint with it) through the world.
    void destroy();
    // The world went first: its bodies and joints are gone already.
    void forget();

    // Recomputes stiffness and damping when the pulled body's mass changed.
    void refreshStiffness();
    void setTarget(float x, float y);
    void setMaxForce(float force);

    b2MouseJoint* joint() const { return m_joint; }
    b2Body* anchorBody() const { return m_anchor; }
    float massUsed() const { return m_mass; }

private:
    QZPPhysicsWorld* m_world = nullptr;
    b2Body* m_anchor = nullptr;
    b2MouseJoint* m_joint = nullptr;
    Def m_def;
    float m_mass = -1;
};
