#pragma once

#include "engine/base/CCGeometry.h"

// The values a gameplay power-up writes into the live gameplay settings, in
// the units of those settings.
struct QZGameplayOverrides {
    engine::CCPoint moveSpeed;
    engine::CCPoint gravity;
    engine::CCPoint upForce;
    float upForceCounter = 0;
    float upForceDuration = 0;
    bool upForceFromGround = false;
    float rightLeanForce = 0;
    float leftLeanForce = 0;
    float gameSpeedMin = 0;
    float gameSpeedMax = 0;
    float gameSpeedIncrease = 0;
    float friction = 0;
    float simulationTimeScale = 0;
    float velocityScale = 0;
    float rotationScale = 0;
    engine::CCPoint bounceForce;
    float restitution = 0;
    float scoreMultiplier = 0;
    engine::CCPoint characterFriction;
    float platformFriction = 0;
    float gameplayAngleDirection = 0;
    bool fixedRotation = false;
};

// The live gameplay settings as the power-up model sees them. They live in a
// higher layer, which installs an adapter at start-up; without one the
// power-up's gameplay operations change nothing.
class QZGameplaySettingsTarget {
public:
    virtual ~QZGameplaySettingsTarget() = default;
    // Nested snapshot: only the outermost save and its matching restore count.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void apply(const QZGameplayOverrides& overrides) = 0;

    // Not owned; null until installed.
    static QZGameplaySettingsTarget* current();
    static void install(QZGameplaySettingsTarget* target);
};
