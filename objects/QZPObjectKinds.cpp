#include "objects/QZPObjectKinds.h"

#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectAssetUnit.h"

void QZPObjectKinds::install()
{
    // Kinds register here as they are built.
    QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", &QZPObjectAssetCharacter::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetPowerup", &QZPObjectAssetPowerup::make);
}
