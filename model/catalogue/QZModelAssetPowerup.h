#pragma once

#include "model/catalogue/QZGameplaySettingsTarget.h"
#include "model/catalogue/QZModelAsset.h"

class QZPAttributeAnimation;
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeGroup;
class QZPAttributePoint;
class QZPAttributeSound;

// The asset of a collectable: looks, sounds, rewards, duration, appearance
// chance and, for the gameplay kind, a full set of gameplay overrides.
class QZModelAssetPowerup : public QZModelAsset {
public:
    // The appearance-chance key as the project files spell it: its 'c' is
    // the Cyrillic letter es (U+0441).
    static const char* const kAppearanceChanceKey;

    explicit QZModelAssetPowerup(const std::string& name = "Powerup");

    // A registered copy of this class with the attribute values copied.
    QZModel* duplicate() override;

    // Then reads the old reward keys and the old play-once flag.
    void loadAttributes(engine::PropertyListView dictionary) override;
    QZModel* image() const override;

    std::string powerupType() const;
    int rewardCoins() const;
    int rewardPoints() const;
    bool showCoinReward() const;
    bool showPointsReward() const;
    float duration() const;
    int appearanceChance() const;
    float cameraShake() const;
    float cameraFlash() const;
    QZModel* idleAnimation() const;
    QZModel* startAnimation() const;
    std::string animationPlacement() const;
    std::string animationBehaviour() const;
    QZModel* idleSound() const;
    QZModel* startSound() const;
    QZModel* endSound() const;

    // The overrides converted to the live settings' units.
    QZGameplayOverrides gameplayOverrides() const;
    void saveGameplaySettings() const;
    void applyGameplayProperties() const;
    void restoreGameplaySettings() const;

private:
    QZPAttributeAnimation* m_idleAnimation;
    QZPAttributeEnum* m_powerupType;
    QZPAttributeAnimation* m_startAnimation;
    QZPAttributeEnum* m_animationPlacement;
    QZPAttributeEnum* m_animationBehaviour;
    QZPAttributeSound* m_idleSound;
    QZPAttributeSound* m_startSound;
    QZPAttributeSound* m_endSound;
    QZPAttributeFloat* m_rewardCoins;
    QZPAttributeBoolean* m_showCoinReward;
    QZPAttributeFloat* m_rewardPoints;
    QZPAttributeBoolean* m_showPointsReward;
    QZPAttributeFloat* m_duration;
    QZPAttributeFloat* m_appearanceChance;
    QZPAttributeFloat* m_cameraShake;
    QZPAttributeFloat* m_cameraFlash;
    QZPAttributeGroup* m_gameplay;
    QZPAttributePoint* m_maxSpeed;
    QZPAttributePoint* m_gravity;
    QZPAttributePoint* m_jumpForce;
    QZPAttributeFloat* m_jumpCounter;
    QZPAttributeFloat* m_jumpTimeout;
    QZPAttributeBoolean* m_jumpFromGround;
    QZPAttributeFloat* m_rightLeanForce;
    QZPAttributeFloat* m_leftLeanForce;
    QZPAttributeFloat* m_gameSpeedMin;
    QZPAttributeFloat* m_gameSpeedMax;
    QZPAttributeFloat* m_speedIncrease;
    QZPAttributeFloat* m_friction;
    QZPAttributeFloat* m_timeWarp;
    QZPAttributeFloat* m_velocityDrag;
    QZPAttributeFloat* m_rotationDrag;
    QZPAttributePoint* m_bounceForce;
    QZPAttributeFloat* m_bounce;
    QZPAttributeFloat* m_scoreMultiplier;
    QZPAttributePoint* m_airDrag;
    QZPAttributeFloat* m_platformFriction;
    QZPAttributeFloat* m_gameDirection;
    QZPAttributeBoolean* m_fixedRotation;
};
