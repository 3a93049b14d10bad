/*
 * Declares the placed character model, a QZModelObjectAsset that overrides duplicate and exposes
 * animation, sound, shadow, tilt, camera and fall values.
 */
#pragma once

#include "model/catalogue/QZModelObjectAsset.h"

// Forward-declared so the header needs no full definition; character() hands back a pointer to the
// character asset the other getters read.
class QZModelAssetCharacter;

// A placed character; its getters read its character asset.
class QZModelObjectAssetCharacter : public QZModelObjectAsset {
public:
    QZModelObjectAssetCharacter();

    QZModel* duplicate() override;

    QZModelAssetCharacter* character() const;
    QZModel* defaultAnimation() const;
    QZModel* shootingAnimation() const;
    QZModel* bulletAnimation() const;
    QZModel* jumpAnimation() const;
    QZModel* moveAnimation() const;
    QZModel* defeatedAnimation() const;
    QZModel* jumpSound() const;
    QZModel* shootSound() const;
    QZModel* defeatedSound() const;
    QZModel* groundCollisionSound() const;
    bool castShadow() const;
    bool autoTilt() const;
    float cameraShake() const;
    float cameraFlash() const;
    float fallAttribute() const;
};
