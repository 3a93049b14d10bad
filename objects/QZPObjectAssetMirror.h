#pragma once
// The runtime object of a placed mirror effect (being built).

#include "objects/QZPObjectAsset.h"

class QZModelObjectAssetMirror;

class QZPObjectAssetMirror : public QZPObjectAsset {
public:
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);
};
