#pragma once
// A pseudo-3-D jump for top-down games: the body stays on the ground plane
// while the owner's visible animations rise at the jump velocity and fall by
// the jump gravity, with a ground animation (a shadow) beneath, an optional
// jump shape and jump sounds. Repeated presses jump again in the air up to
// "Jump Count". Runs without a body too (the shape swap is then skipped).

#include "engine/base/CCGeometry.h"
#include "engine/base/RefPtr.h"
#include "objects/QZPAnimationObject.h"
#include "objects/components/ControlEvent.h"
#include "objects/components/QZComponent.h"

class QZModelComponentIsoJump;

class QZComponentIsoJump : public QZComponent {
public:
    QZComponentIsoJump() = default;
    ~QZComponentIsoJump() override;

    void update(float dt) override;
    void initWithModel(QZModel* model) override;
    void setObject(QZPObject* object) override;
    // A dying or removed owner ends the jump where it was seen.
    void stateChanged() override;

    void onControlPressed(engine::CCObject* sender);
    void onControlReleased(engine::CCObject* sender);
    void startJump();
    void endJump();

    bool isJumping() const { return m_jumping; }
    bool isHeld() const { return m_held; }
    bool isRising() const { return m_rising; }
    bool isJumpRequested() const { return m_jumpRequested; }
    int jumpCount() const { return m_jumpCount; }
    float elapsed() const { return m_elapsed; }
    float riseTime() const { return m_riseTime; }
    const engine::CCPoint& linearVelocity() const { return m_linearVelocity; }
    bool hasSwappedFixture() const { return m_swappedFixture; }
    QZPAnimationObject* groundAnimation() const { return m_groundAnimation.get(); }
    QZPAnimationObject* jumpAnimation() const { return m_jumpAnimation.get(); }

    // The frame of `frameCount` frames shown at height velocity `velocityY`
    // for a jump velocity `jumpVelocityY`: 0 rising at full speed, the last
    // frame falling at full speed. -1 (no frame) unless the jump velocity
    // is positive.
    static int syncedFrame(float jumpVelocityY, float velocityY, int frameCount);

private:
    void syncFrame();

    engine::RefPtr<QZPAnimationObject> m_groundAnimation;
    engine::RefPtr<QZPAnimationObject> m_jumpAnimation;
    bool m_jumping = false;
    bool m_held = false;
    bool m_rising = false;
    float m_elapsed = 0;
    float m_riseTime = 0;
    bool m_jumpRequested = false;
    int m_jumpCount = 0;
    engine::CCPoint m_linearVelocity;
    QZModelComponentIsoJump* m_model = nullptr;
    // Whether the jump shape is the owner's main fixture.
    bool m_swappedFixture = false;
    ControlEvent m_event{std::string()};
};
