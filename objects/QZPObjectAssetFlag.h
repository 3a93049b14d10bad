#pragma once
// The runtime object of a placed flag effect (being built).

#include "objects/QZPObjectAsset.h"

class QZModelObjectAssetFlag;

class QZPObjectAssetFlag : public QZPObjectAsset {
public:
    static QZPObjectAsset* make(QZModelObjectAsset* model, bool ownsModel);
};
