/*
 * Forwards the power-up hooks to the process-wide gameplay settings: save and restore nest
 * snapshots there, and apply writes each override field through its own setter.
 */
#include "objects/gameplay/GameplaySettingsTarget.h"

#include "objects/gameplay/QZPGameplaySettings.h"

void GameplaySettingsTarget::save() { QZPGameplaySettings::instance()->save(); }

void GameplaySettingsTarget::restore() { QZPGameplaySettings::instance()->restore(); }

// Overwrites without taking a snapshot, so restore brings the old values back only after a
// matching save; live fields the overrides lack, such as the jump ground threshold, keep their
// values.
void GameplaySettingsTarget::apply(const QZGameplayOverrides& o)
{
    QZPGameplaySettings* live = QZPGameplaySettings::instance();
    live->setMoveSpeed(o.moveSpeed.x, o.moveSpeed.y);
    live->setGravity(o.gravity);
    live->setUpForce(o.upForce);
    live->setUpForceCounter(o.upForceCounter);
    live->setUpForceDuration(o.upForceDuration);
    live->setUpForceFromGround(o.upForceFromGround);
    live->setRightLeanForce(o.rightLeanForce);
    live->setLeftLeanForce(o.leftLeanForce);
    live->setGameSpeedMin(o.gameSpeedMin);
    live->setGameSpeedMax(o.gameSpeedMax);
    live->setGameSpeedIncrease(o.gameSpeedIncrease);
    live->setFriction(o.friction);
    live->setSimulationTimeScale(o.simulationTimeScale);
    live->setVelocityScale(o.velocityScale);
    live->setRotationScale(o.rotationScale);
    live->setBounceForce(o.bounceForce);
    live->setRestitution(o.restitution);
    live->setScoreMultiplier(o.scoreMultiplier);
    live->setCharacterFriction(o.characterFriction);
    live->setPlatformFriction(o.platformFriction);
    live->setGameplayAngleDirection(o.gameplayAngleDirection);
    live->setFixedRotation(o.fixedRotation);
}
