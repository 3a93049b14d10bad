/*
 * Constructs the Flag model by handing StripEffectModel its class name, default name and a
 * six-number list.
 */
#include "model/catalogue/QZModelObjectAssetFlag.h"

QZModelObjectAssetFlag::QZModelObjectAssetFlag()
    : StripEffectModel("QZModelObjectAssetFlag", "Flag", {50, 50, 100, 200, 100, 100})
{
}
