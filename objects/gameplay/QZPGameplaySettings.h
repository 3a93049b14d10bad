/*
 * Declares the live gameplay record: a non-copyable singleton with a private constructor, plain
 * getters and setters over its fields, three layer loaders and a nested snapshot. Member
 * initialisers are the values that stand when no general settings are loaded. The snapshot depth
 * and dictionary are shared by save and restore, and only the outermost pair of calls writes and
 * reads the dictionary. Setters store values as given and are what the power-up target uses.
 */
#pragma once

#include "engine/base/CCGeometry.h"

namespace engine {
class CCDictionary;
}

class QZModel;

// The live gameplay parameters, filled in three layers: the general settings,
// then the game-field scene model, then each character's gameplay-settings
// component. Gameplay power-ups change it and put it back through a nested
// snapshot. One process-wide record, rebuilt after `purge`.
class QZPGameplaySettings {
public:
    // The record, built from the general settings on first use.
    static QZPGameplaySettings* instance();
    // Frees the record; the next instance() starts again from the general settings.
    static void purge();

    // Copying is removed so the one record from instance() cannot be duplicated along with its
    // retained snapshot pointer.
    QZPGameplaySettings(const QZPGameplaySettings&) = delete;
    QZPGameplaySettings& operator=(const QZPGameplaySettings&) = delete;
    ~QZPGameplaySettings();

    // Layer 1: the general settings (their defaults while none are loaded).
    void initFromGeneralSettings();
    // Layer 2: a QZModelScreenScene; null changes nothing.
    void loadFromScene(const QZModel* sceneModel);
    // Layer 3: a QZModelComponentCharacterGameplaySettings; null changes nothing.
    void loadFromCharacter(const QZModel* component);

    // Forgets any nesting without touching the values or the dictionary, so the next save writes a
    // fresh snapshot and a pending restore is dropped.
    void resetSnapshotDepth() { m_snapshotDepth = 0; }
    void save();
    void restore();
    int snapshotDepth() const { return m_snapshotDepth; }
    // Owned and retained by the record; null until initFromGeneralSettings runs.
    const engine::CCDictionary* snapshot() const { return m_snapshot; }

    engine::CCPoint gravity() const { return m_gravity; }
    engine::CCPoint moveSpeed() const { return m_moveSpeed; }
    engine::CCPoint bounceForce() const { return m_bounceForce; }
    engine::CCPoint upForce() const { return m_upForce; }
    float upForceDuration() const { return m_upForceDuration; }
    float upForceCounter() const { return m_upForceCounter; }
    float jumpGroundThreshold() const { return m_jumpGroundThreshold; }
    float leftLeanForce() const { return m_leftLeanForce; }
    float rightLeanForce() const { return m_rightLeanForce; }
    float simulationTimeScale() const { return m_simulationTimeScale; }
    float friction() const { return m_friction; }
    engine::CCPoint characterFriction() const { return m_characterFriction; }
    // Holds one minus the general settings' value after layer 1, but the scene's "Velocity Drag"
    // as it stands after layer 2.
    float velocityScale() const { return m_velocityScale; }
    float rotationScale() const { return m_rotationScale; }
    float restitution() const { return m_restitution; }
    float platformFriction() const { return m_platformFriction; }
    float scoreMultiplier() const { return m_scoreMultiplier; }
    bool upForceFromGround() const { return m_upForceFromGround; }
    bool fixedPosition() const { return m_fixedPosition; }
    bool forcedMovement() const { return m_forcedMovement; }
    bool fixedRotation() const { return m_fixedRotation; }
    bool autoImageDirection() const { return m_autoImageDirection; }
    float gameSpeedMin() const { return m_gameSpeedMin; }
    float gameSpeedMax() const { return m_gameSpeedMax; }
    // Not part of the snapshot, so a restore leaves whatever setCurrentGameSpeed last stored.
    float currentGameSpeed() const { return m_currentGameSpeed; }
    float gameSpeedIncrease() const { return m_gameSpeedIncrease; }
    float gameplayAngleDirection() const { return m_gameplayAngleDirection; }
    // Set only from the general settings and from the scene or its deletion-threshold child; no
    // setter changes these two.
    float sidesDeletionThreshold() const { return m_sidesDeletionThreshold; }
    float backDeletionThreshold() const { return m_backDeletionThreshold; }
    // The unit vector at minus the game direction (degrees).
    engine::CCPoint gameDirectionVector() const;

    // Each setter stores its value with no clamping; setMoveSpeed takes the two components
    // separately.
    void setGravity(const engine::CCPoint& value) { m_gravity = value; }
    void setMoveSpeed(float x, float y) { m_moveSpeed = engine::CCPoint(x, y); }
    void setBounceForce(const engine::CCPoint& value) { m_bounceForce = value; }
    void setUpForce(const engine::CCPoint& value) { m_upForce = value; }
    void setUpForceDuration(float value) { m_upForceDuration = value; }
    void setUpForceCounter(float value) { m_upForceCounter = value; }
    void setUpForceFromGround(bool value) { m_upForceFromGround = value; }
    void setLeftLeanForce(float value) { m_leftLeanForce = value; }
    void setRightLeanForce(float value) { m_rightLeanForce = value; }
    void setSimulationTimeScale(float value) { m_simulationTimeScale = value; }
    void setFriction(float value) { m_friction = value; }
    void setCharacterFriction(const engine::CCPoint& value) { m_characterFriction = value; }
    void setVelocityScale(float value) { m_velocityScale = value; }
    void setRotationScale(float value) { m_rotationScale = value; }
    void setPlatformFriction(float value) { m_platformFriction = value; }
    void setScoreMultiplier(float value) { m_scoreMultiplier = value; }
    void setGameSpeedMin(float value) { m_gameSpeedMin = value; }
    void setGameSpeedMax(float value) { m_gameSpeedMax = value; }
    void setGameSpeedIncrease(float value) { m_gameSpeedIncrease = value; }
    void setGameplayAngleDirection(float value) { m_gameplayAngleDirection = value; }
    void setCurrentGameSpeed(float value) { m_currentGameSpeed = value; }
    void setRestitution(float value) { m_restitution = value; }
    void setFixedRotation(bool value) { m_fixedRotation = value; }

private:
    // Only instance() constructs the record, which initFromGeneralSettings then fills.
    QZPGameplaySettings();

    // initFromGeneralSettings copies the general settings over these initialisers whenever general
    // settings exist.
    engine::CCPoint m_gravity{0, -50};
    engine::CCPoint m_moveSpeed{0, 0};
    engine::CCPoint m_bounceForce{0, 0};
    engine::CCPoint m_upForce{0, 5};
    float m_upForceDuration = 0.25f;
    float m_upForceCounter = 0;
    float m_jumpGroundThreshold = 0.01f;
    float m_leftLeanForce = 0;
    float m_rightLeanForce = 0;
    float m_simulationTimeScale = 1;
    float m_friction = 0;
    engine::CCPoint m_characterFriction{0.8f, 1};
    float m_velocityScale = 0;
    float m_rotationScale = 1;
    float m_restitution = 0;
    float m_platformFriction = 0;
    float m_scoreMultiplier = 1;
    bool m_upForceFromGround = false;
    bool m_fixedPosition = false;
    bool m_forcedMovement = true;
    bool m_fixedRotation = false;
    bool m_autoImageDirection = false;
    float m_gameSpeedMin = 3;
    float m_gameSpeedMax = 10;
    float m_currentGameSpeed = 3;
    float m_gameSpeedIncrease = 0.1f;
    float m_gameplayAngleDirection = 0;
    float m_sidesDeletionThreshold = 550;
    float m_backDeletionThreshold = 300;
    // Number of saves not yet matched by a restore; 0 means no snapshot is pending.
    int m_snapshotDepth = 0;
    // Field text written by save, keyed by each member name without its prefix.
    engine::CCDictionary* m_snapshot = nullptr;
};
