#pragma once
// The runtime object of a placed trail effect (being built).

#include "objects/QZPObjectAsset.h"

class QZModelObjectAssetTrail;

class QZPObjectAssetTrail : public QZPObjectAsset {
public:
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);
};
