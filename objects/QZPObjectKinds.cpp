#include "objects/QZPObjectKinds.h"

#include "objects/QZPObjectAsset.h"

void QZPObjectKinds::install()
{
    // Kinds register here as they are built, e.g.
    // QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
}
