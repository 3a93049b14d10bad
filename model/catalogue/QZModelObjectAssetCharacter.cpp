/*
 * A character object: it answers every animation, sound and tuning query from the
 * QZModelAssetCharacter set as its asset, through fromAsset with a member pointer. The object
 * keeps none of these values itself, so setting another character asset changes all the answers at
 * once.
 */
#include "model/catalogue/QZModelObjectAssetCharacter.h"

#include "model/catalogue/AssetForwarding.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZStoreAccess.h"

QZModelObjectAssetCharacter::QZModelObjectAssetCharacter() : QZModelObjectAsset("QZModelObjectAssetCharacter") {}

QZModel* QZModelObjectAssetCharacter::duplicate()
{
    // The copy is built as this class, so it keeps the "QZModelObjectAssetCharacter" class name
    // that a section's duplicate checks with isClass when it shares group members.
    return QZStoreAccess::registeredCopy(new QZModelObjectAssetCharacter(), this);
}

QZModelAssetCharacter* QZModelObjectAssetCharacter::character() const
{
    // Null when no asset is set or when the asset is not a character; that null is what each query
    // below passes to fromAsset.
    return dynamic_cast<QZModelAssetCharacter*>(asset());
}

QZModel* QZModelObjectAssetCharacter::defaultAnimation() const
{
    return fromAsset(character(), &QZModelAssetCharacter::defaultAnimation);
}

QZModel* QZModelObjectAssetCharacter::shootingAnimation() const
{
    return fromAsset(character(), &QZModelAssetCharacter::shootingAnimation);
}

QZModel* QZModelObjectAssetCharacter::bulletAnimation() const
{
    return fromAsset(character(), &QZModelAssetCharacter::bulletAnimation);
}

QZModel* QZModelObjectAssetCharacter::jumpAnimation() const
{
    return fromAsset(character(), &QZModelAssetCharacter::jumpAnimation);
}

QZModel* QZModelObjectAssetCharacter::moveAnimation() const
{
    return fromAsset(character(), &QZModelAssetCharacter::moveAnimation);
}

QZModel* QZModelObjectAssetCharacter::defeatedAnimation() const
{
    return fromAsset(character(), &QZModelAssetCharacter::defeatedAnimation);
}

QZModel* QZModelObjectAssetCharacter::jumpSound() const
{
    return fromAsset(character(), &QZModelAssetCharacter::jumpSound);
}

QZModel* QZModelObjectAssetCharacter::shootSound() const
{
    return fromAsset(character(), &QZModelAssetCharacter::shootSound);
}

QZModel* QZModelObjectAssetCharacter::defeatedSound() const
{
    return fromAsset(character(), &QZModelAssetCharacter::defeatedSound);
}

QZModel* QZModelObjectAssetCharacter::groundCollisionSound() const
{
    return fromAsset(character(), &QZModelAssetCharacter::groundCollisionSound);
}

bool QZModelObjectAssetCharacter::castShadow() const
{
    // The same helper serves the bool and float members as well as the model ones.
    return fromAsset(character(), &QZModelAssetCharacter::castShadow);
}

bool QZModelObjectAssetCharacter::autoTilt() const
{
    return fromAsset(character(), &QZModelAssetCharacter::autoTilt);
}

float QZModelObjectAssetCharacter::cameraShake() const
{
    return fromAsset(character(), &QZModelAssetCharacter::cameraShake);
}

float QZModelObjectAssetCharacter::cameraFlash() const
{
    return fromAsset(character(), &QZModelAssetCharacter::cameraFlash);
}

float QZModelObjectAssetCharacter::fallAttribute() const
{
    // Like the other queries, this one depends only on the current character asset, not on the
    // object's state or time.
    return fromAsset(character(), &QZModelAssetCharacter::fallAttribute);
}
