/*
 * Fills the object factory's table, mapping each placed-model class name to the function that
 * makes its runtime object. A name registered again replaces the earlier maker.
 * createObjectForModel returns null for any name not registered here, so install has to run before
 * fields create objects.
 */
#include "objects/QZPObjectKinds.h"

#include "objects/QZPObjectAsset.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "objects/QZPObjectAssetFlag.h"
#include "objects/QZPObjectAssetGatekeeper.h"
#include "objects/QZPObjectAssetLight.h"
#include "objects/QZPObjectAssetLogic.h"
#include "objects/QZPObjectAssetMirror.h"
#include "objects/QZPObjectAssetParticles.h"
#include "objects/QZPObjectAssetPath.h"
#include "objects/QZPObjectAssetPowerup.h"
#include "objects/QZPObjectAssetScreenJump.h"
#include "objects/QZPObjectAssetTeleport.h"
#include "objects/QZPObjectAssetTrail.h"
#include "objects/QZPObjectAssetUnit.h"

void QZPObjectKinds::install()
{
    // Kinds register here as they are built.
    QZPObjectAsset::registerKind("QZModelObjectAssetCharacter", &QZPObjectAssetCharacter::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetUnit", &QZPObjectAssetUnit::make);
    QZPObjectAsset::registerKind("QZModelObjectAssetPowerup", &QZPObjectAssetPowerup::make);
    // Effects and triggers.
    QZPObjectAsset::registerKind("QZModelObjectAssetTeleport", &QZPObjectAssetTeleport::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetGatekeeper", &QZPObjectAssetGatekeeper::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetScreenJump", &QZPObjectAssetScreenJump::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetPath", &QZPObjectAssetPath::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetParticles", &QZPObjectAssetParticles::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetLogic", &QZPObjectAssetLogic::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetLight", &QZPObjectAssetLight::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetTrail", &QZPObjectAssetTrail::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetFlag", &QZPObjectAssetFlag::create);
    QZPObjectAsset::registerKind("QZModelObjectAssetMirror", &QZPObjectAssetMirror::create);
}
