/*
 * Implements the placed power-up. duplicate copies through the store, and powerup() finds the
 * power-up asset. Each later getter passes that asset with a member pointer to fromAsset, which
 * yields the asset's value for that member.
 */
#include "model/catalogue/QZModelObjectAssetPowerup.h"

#include "model/catalogue/AssetForwarding.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZStoreAccess.h"

QZModelObjectAssetPowerup::QZModelObjectAssetPowerup() : QZModelObjectAsset("QZModelObjectAssetPowerup") {}

// Returns a registered copy built on a fresh power-up object.
QZModel* QZModelObjectAssetPowerup::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectAssetPowerup(), this);
}

QZModelAssetPowerup* QZModelObjectAssetPowerup::powerup() const
{
    // dynamic_cast yields null when there is no asset or the asset is not a power-up, e.g. a
    // character asset.
    return dynamic_cast<QZModelAssetPowerup*>(asset());
}

QZModel* QZModelObjectAssetPowerup::idleSound() const
{
    // Overrides the base idleSound so the sound comes from the power-up asset.
    return fromAsset(powerup(), &QZModelAssetPowerup::idleSound);
}

std::string QZModelObjectAssetPowerup::powerupType() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::powerupType);
}

int QZModelObjectAssetPowerup::rewardCoins() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::rewardCoins);
}

int QZModelObjectAssetPowerup::rewardPoints() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::rewardPoints);
}

bool QZModelObjectAssetPowerup::showCoinReward() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::showCoinReward);
}

bool QZModelObjectAssetPowerup::showPointsReward() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::showPointsReward);
}

float QZModelObjectAssetPowerup::duration() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::duration);
}

int QZModelObjectAssetPowerup::appearanceChance() const
{
    // The header gives 0 for the case where powerup() returns null.
    return fromAsset(powerup(), &QZModelAssetPowerup::appearanceChance);
}

float QZModelObjectAssetPowerup::cameraShake() const
{
    // Camera shake and flash, like the rewards, come from the asset rather than from this placed
    // object.
    return fromAsset(powerup(), &QZModelAssetPowerup::cameraShake);
}

float QZModelObjectAssetPowerup::cameraFlash() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::cameraFlash);
}

QZModel* QZModelObjectAssetPowerup::idleAnimation() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::idleAnimation);
}

QZModel* QZModelObjectAssetPowerup::startAnimation() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::startAnimation);
}

std::string QZModelObjectAssetPowerup::animationPlacement() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::animationPlacement);
}

std::string QZModelObjectAssetPowerup::animationBehaviour() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::animationBehaviour);
}

QZModel* QZModelObjectAssetPowerup::startSound() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::startSound);
}

QZModel* QZModelObjectAssetPowerup::endSound() const
{
    return fromAsset(powerup(), &QZModelAssetPowerup::endSound);
}
