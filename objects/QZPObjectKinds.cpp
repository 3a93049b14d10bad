#include "objects/QZPObjectKinds.h"

#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/QZPObjectAssetMirror.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectAssetTrail.h"
#include "objects/QZPObjectAssetUnit.h"

void QZPObjectKinds::install()
{
    // Kinds register here as they are built.
    QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", &QZPObjectAssetCharacter::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetPowerup", &QZPObjectAssetPowerup::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetLight", &QZPObjectAssetLight::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetTrail", &QZPObjectAssetTrail::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetFlag", &QZPObjectAssetFlag::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetMirror", &QZPObjectAssetMirror::create);
}
