#include "objects/QZPObjectKinds.h"

#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/QZPObjectAssetMirror.h"
#include "objects/QZPObjectAssetTrail.h"

void QZPObjectKinds::install()
{
    // Kinds register here as they are built, e.g.
    // QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetLight", &QZPObjectAssetLight::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetTrail", &QZPObjectAssetTrail::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetFlag", &QZPObjectAssetFlag::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetMirror", &QZPObjectAssetMirror::create);
}
