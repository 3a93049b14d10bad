/*
 * Declares the trail effect, which adds only its own class identity and makeSameClass over the
 * strip-effect base.
 */
#pragma once

#include "model/catalogue/StripEffectModel.h"

// The placed "Trail" object model.
class QZModelObjectAssetTrail : public StripEffectModel {
public:
    QZModelObjectAssetTrail();

protected:
    QZModelObjectAssetEffect* makeSameClass() const override { return new QZModelObjectAssetTrail(); }
};
