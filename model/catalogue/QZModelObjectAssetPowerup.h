/*
 * Declares the placed power-up. It overrides duplicate and idleSound and exposes reward, timing,
 * camera, animation and sound values taken from the power-up asset that powerup() returns.
 */
#pragma once

#include "model/catalogue/QZModelObjectAsset.h"

// Forward-declared; powerup() returns a pointer to it.
class QZModelAssetPowerup;

// A placed power-up; its getters read its power-up asset.
class QZModelObjectAssetPowerup : public QZModelObjectAsset {
public:
    QZModelObjectAssetPowerup();

    QZModel* duplicate() override;
    QZModel* idleSound() const override;

    QZModelAssetPowerup* powerup() const;
    std::string powerupType() const;
    int rewardCoins() const;
    int rewardPoints() const;
    bool showCoinReward() const;
    bool showPointsReward() const;
    float duration() const;
    // 0 without an asset.
    int appearanceChance() const;
    float cameraShake() const;
    float cameraFlash() const;
    QZModel* idleAnimation() const;
    QZModel* startAnimation() const;
    std::string animationPlacement() const;
    std::string animationBehaviour() const;
    QZModel* startSound() const;
    QZModel* endSound() const;
};
