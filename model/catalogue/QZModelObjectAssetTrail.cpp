/*
 * Constructs the trail effect by passing fixed default numbers to the shared strip-effect base.
 */
#include "model/catalogue/QZModelObjectAssetTrail.h"

QZModelObjectAssetTrail::QZModelObjectAssetTrail()
    : StripEffectModel("QZModelObjectAssetTrail", "Trail", {15, 5, 50, 300, 0, 50})
{
}
