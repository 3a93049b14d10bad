#pragma once
// Hit points with a timed invulnerability after each hit, a hit animation
// and sound, and a death delay: when the health is used up the owner is
// killed after the delay instead of at once. Contact damage calls it. The
// invulnerable time follows the clock, not the frame rate; the death delay
// adds up frame times.

#include "engine/base/RefPtr.h"
#include "objects/QZPAnimationObject.h"
#include "objects/components/QZComponent.h"

#include <cstdint>

class QZModelComponentHealth;

class QZComponentHealth : public QZComponent, public QZPHealthTarget {
public:
    QZComponentHealth() = default;

    void update(float dt) override;
    void initWithModel(QZModel* model) override;
    void setObject(QZPObject* object) override;
    void stateChanged() override;
    QZPHealthTarget* healthTarget() override { return this; }

    // True when the hit counted (not inside the invulnerable time).
    bool damage(int amount, float invulnerableSeconds) override;
    int health() const override { return m_health; }
    void startDeathTimer() override;
    // Finish callback of the hit animation.
    void damageAnimationDidEnd();

    bool isDeathTimerRunning() const { return m_deathTimerRunning; }
    float deathTimeLeft() const { return m_deathTimeLeft; }
    int64_t invulnerableUntil() const { return m_invulnerableUntil; }
    QZPAnimationObject* damageAnimation() const { return m_damageAnimation.get(); }

private:
    QZModelComponentHealth* m_model = nullptr;
    engine::RefPtr<QZPAnimationObject> m_damageAnimation;
    int m_health = 0;
    bool m_deathTimerRunning = false;
    float m_deathTimeLeft = 0;
    int64_t m_invulnerableUntil = 0; // clock ticks of 100 ns
};
