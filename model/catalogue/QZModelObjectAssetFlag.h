/*
 * Declares the Flag model, whose makeSameClass gives duplicate a fresh Flag to copy into.
 */
#pragma once

#include "model/catalogue/StripEffectModel.h"

// The placed "Flag" object model.
class QZModelObjectAssetFlag : public StripEffectModel {
public:
    QZModelObjectAssetFlag();

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetFlag(); }
};
