#pragma once
// The runtime object of a placed light effect (being built).

#include "objects/QZPObjectAsset.h"

class QZModelObjectAssetLight;

class QZPObjectAssetLight : public QZPObjectAsset {
public:
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);
};
