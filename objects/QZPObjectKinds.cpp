#include "objects/QZPObjectKinds.h"

#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetGatekeeper.h"
#include "objects/QZPObjectAssetPath.h"
#include "objects/QZPObjectAssetScreenJump.h"
#include "objects/QZPObjectAssetTeleport.h"

void QZPObjectKinds::install()
{
    // Kinds register here as they are built, e.g.
    // QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetTeleport", &QZPObjectAssetTeleport::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetGatekeeper", &QZPObjectAssetGatekeeper::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetScreenJump", &QZPObjectAssetScreenJump::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetPath", &QZPObjectAssetPath::create);
}
