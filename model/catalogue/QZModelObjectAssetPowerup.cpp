#include "model/catalogue/QZModelObjectAssetPowerup.h"

#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZStoreAccess.h"

QZModelObjectAssetPowerup::QZModelObjectAssetPowerup() : QZModelObjectAsset("QZModelObjectAssetPowerup") {}

QZModel* QZModelObjectAssetPowerup::duplicate()
{
    auto* copy = QZStoreAccess::registerNew(new QZModelObjectAssetPowerup());
    copy->copyAttributes(this);
    return copy;
}

QZModelAssetPowerup* QZModelObjectAssetPowerup::powerup() const
{
    return dynamic_cast<QZModelAssetPowerup*>(asset());
}

#define QZ_FORWARD(type, getter, empty)                   \
    type QZModelObjectAssetPowerup::getter() const        \
    {                                                     \
        const QZModelAssetPowerup* p = powerup();         \
        return p ? p->getter() : empty;                   \
    }

QZ_FORWARD(QZModel*, idleSound, nullptr)
QZ_FORWARD(std::string, powerupType, std::string())
QZ_FORWARD(int, rewardCoins, 0)
QZ_FORWARD(int, rewardPoints, 0)
QZ_FORWARD(bool, showCoinReward, false)
QZ_FORWARD(bool, showPointsReward, false)
QZ_FORWARD(float, duration, 0.0f)
QZ_FORWARD(int, appearanceChance, 0)
QZ_FORWARD(float, cameraShake, 0.0f)
QZ_FORWARD(float, cameraFlash, 0.0f)
QZ_FORWARD(QZModel*, idleAnimation, nullptr)
QZ_FORWARD(QZModel*, startAnimation, nullptr)
QZ_FORWARD(std::string, animationPlacement, std::string())
QZ_FORWARD(std::string, animationBehaviour, std::string())
QZ_FORWARD(QZModel*, startSound, nullptr)
QZ_FORWARD(QZModel*, endSound, nullptr)

#undef QZ_FORWARD
