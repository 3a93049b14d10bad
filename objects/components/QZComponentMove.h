#pragma once
// Changes the velocity and rotation speed of its owner's body while it runs,
// and meanwhile may swap in its own collision shape, show an animation and
// play a sound. Started by a control button, a switch side, a swipe, the
// level start or a unit touching a character; stopped by the release, its
// timeout, or another move of the same owner starting exclusively. Starts
// and stops wait for the next update; a start waits while an iso-jump of the
// owner runs.

#include "engine/base/CCGeometry.h"
#include "engine/base/RefPtr.h"
#include "objects/QZPAnimationObject.h"
#include "objects/components/ControlEvent.h"
#include "objects/components/QZComponent.h"

class QZModelComponentMove;
class QZPObjectAsset;

class QZComponentMove : public QZComponent {
public:
    enum Operation { kReplace = 0, kAdd = 1, kMultiply = 2 };

    QZComponentMove() = default;
    ~QZComponentMove() override;

    void update(float dt) override;
    void initWithModel(QZModel* model) override;
    void setObject(QZPObject* object) override;
    void stateChanged() override;
    // Starts or stops with the model's velocities.
    void setActive(bool active) override;
    // Starts or stops keeping the body's current velocity (a teleported copy).
    void restoreActive(bool active) override;

    // The one way to start or stop.
    void setMoving(bool on, bool keepBodyVelocity);
    void computeVelocity(bool keepBodyVelocity);
    // Input subscribers; the sender must be the event's control.
    void onControlPressed(engine::CCObject* sender);
    void onControlReleased(engine::CCObject* sender);
    // Begin-contact listener on the owner.
    void onCollision(QZPObjectAsset* owner, QZPObjectAsset* other);

    int operation() const { return m_operation; }
    float timeLeft() const { return m_timeLeft; }
    bool isStartRequested() const { return m_startRequested; }
    bool isStopRequested() const { return m_stopRequested; }
    bool startsOnStart() const { return m_startsOnStart; }
    bool hasSwappedFixture() const { return m_swappedFixture; }
    const engine::CCPoint& linearVelocity() const { return m_linearVelocity; }
    float angularVelocity() const { return m_angularVelocity; }
    QZPAnimationObject* animation() const { return m_animation.get(); }

private:
    void start(bool keepBodyVelocity);
    void stop();
    bool anyIsoJumpActive() const;

    int m_operation = kReplace;
    QZModelComponentMove* m_model = nullptr;
    ControlEvent m_event{std::string()};
    // Whether this move's fixture is the owner's main fixture.
    bool m_swappedFixture = false;
    engine::RefPtr<QZPAnimationObject> m_animation;
    float m_timeLeft = 0;
    bool m_startRequested = false;
    bool m_stopOthersRequested = false;
    bool m_stopRequested = false;
    bool m_startsOnStart = false;
    engine::CCPoint m_linearVelocity;
    float m_angularVelocity = 0;
};

// Inverts every stored switch state (a move with "Forced Switch Button").
void toggleAllSwitchStates();
