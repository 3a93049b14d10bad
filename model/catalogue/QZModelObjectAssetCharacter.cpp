#include "model/catalogue/QZModelObjectAssetCharacter.h"

#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZStoreAccess.h"

QZModelObjectAssetCharacter::QZModelObjectAssetCharacter() : QZModelObjectAsset("QZModelObjectAssetCharacter") {}

QZModel* QZModelObjectAssetCharacter::duplicate()
{
    auto* copy = QZStoreAccess::registerNew(new QZModelObjectAssetCharacter());
    copy->copyAttributes(this);
    return copy;
}

QZModelAssetCharacter* QZModelObjectAssetCharacter::character() const
{
    return dynamic_cast<QZModelAssetCharacter*>(asset());
}

#define QZ_FORWARD(type, getter, empty)                     \
    type QZModelObjectAssetCharacter::getter() const        \
    {                                                       \
        const QZModelAssetCharacter* c = character();       \
        return c ? c->getter() : empty;                     \
    }

QZ_FORWARD(QZModel*, defaultAnimation, nullptr)
QZ_FORWARD(QZModel*, shootingAnimation, nullptr)
QZ_FORWARD(QZModel*, bulletAnimation, nullptr)
QZ_FORWARD(QZModel*, jumpAnimation, nullptr)
QZ_FORWARD(QZModel*, moveAnimation, nullptr)
QZ_FORWARD(QZModel*, defeatedAnimation, nullptr)
QZ_FORWARD(QZModel*, jumpSound, nullptr)
QZ_FORWARD(QZModel*, shootSound, nullptr)
QZ_FORWARD(QZModel*, defeatedSound, nullptr)
QZ_FORWARD(QZModel*, groundCollisionSound, nullptr)
QZ_FORWARD(bool, castShadow, false)
QZ_FORWARD(bool, autoTilt, false)
QZ_FORWARD(float, cameraShake, 0.0f)
QZ_FORWARD(float, cameraFlash, 0.0f)
QZ_FORWARD(float, fallAttribute, 0.0f)

#undef QZ_FORWARD
