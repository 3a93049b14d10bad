// The framework's default creators: every project class name builds its
// nearest framework base class under its own class name until the catalogue
// registers the real class (QZModelController::setCatalogueRegistrar).
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZNodeScene.h"
#include "model/framework/QZNodeUI.h"
#include "model/framework/QZNodeUIStart.h"

namespace {

// Which framework class a default creator builds: plain QZModel or QZModelCompound.
enum class Base { Model, Compound };

// One registry row: the project class name, the default name given to the built model, and its
// base.
struct DefaultClass {
    const char* name;
    const char* defaultName;
    Base base;
};

// The registry, in registration order (68 names).
const DefaultClass kClasses[] = {
    {"QZModelAnimation", "", Base::Model},
    {"QZModelAtlas", "", Base::Model},
    {"QZModelFont", "", Base::Model},
    {"QZModelGeneralSettings", "", Base::Model},
    {"QZModelLevelSection", "Untitled", Base::Model},
    {"QZModelLinker", "", Base::Model},
    {"QZModelScreen", "Untitled", Base::Compound},
    {"QZModelScreenScene", "Untitled", Base::Compound},
    {"QZModelSound", "", Base::Model},
    {"QZModelSprite", "", Base::Model},
    {"QZModelSpriteContainer", "", Base::Model},
    {"QZModelComponentCharacterGameplaySettings", "", Base::Model},
    {"QZModelComponentCharacterIcon", "", Base::Model},
    {"QZModelComponentDamage", "", Base::Model},
    {"QZModelComponentHealth", "", Base::Model},
    {"QZModelComponentIsoJump", "", Base::Model},
    {"QZModelComponentMotor", "", Base::Model},
    {"QZModelComponentMove", "", Base::Model},
    {"QZModelComponentRotationMapper", "", Base::Model},
    {"QZModelComponentSlide", "", Base::Model},
    {"QZModelComponentSpawner", "", Base::Model},
    {"QZModelComponentWakeup", "", Base::Model},
    {"QZModelComponentForcedMovement", "", Base::Model},
    {"QZModelComponentDeletionThreshold", "", Base::Model},
    {"QZNodeScene", "QZNodeScene", Base::Model},
    {"QZNodeUI", "QZNodeUI", Base::Model},
    {"QZNodeUIStart", "QZNodeUIStart", Base::Model},
    {"QZModelAssetCharacter", "Untitled", Base::Compound},
    {"QZModelAssetObstacle", "Obstacle", Base::Compound},
    {"QZModelAssetPowerup", "Powerup", Base::Compound},
    {"QZModelObject", "Untitled", Base::Compound},
    {"QZModelObjectAccelerometer", "", Base::Compound},
    {"QZModelObjectAsset", "Untitled", Base::Compound},
    {"QZModelObjectAssetCharacter", "", Base::Compound},
    {"QZModelObjectAssetFlag", "", Base::Compound},
    {"QZModelObjectAssetGatekeeper", "", Base::Compound},
    {"QZModelObjectAssetLight", "", Base::Compound},
    {"QZModelObjectAssetLogic", "", Base::Compound},
    {"QZModelObjectAssetMirror", "", Base::Compound},
    {"QZModelObjectAssetParticles", "", Base::Compound},
    {"QZModelObjectAssetParticlesEmitter", "", Base::Compound},
    {"QZModelObjectAssetPath", "", Base::Compound},
    {"QZModelObjectAssetPowerup", "", Base::Compound},
    {"QZModelObjectAssetScreenJump", "", Base::Compound},
    {"QZModelObjectAssetTeleport", "", Base::Compound},
    {"QZModelObjectAssetTrail", "", Base::Compound},
    {"QZModelObjectAssetUnit", "", Base::Compound},
    {"QZModelObjectBackground", "Untitled", Base::Compound},
    {"QZModelObjectButton", "", Base::Compound},
    {"QZModelObjectButtonCharacterUnlock", "", Base::Compound},
    {"QZModelObjectButtonControl", "", Base::Compound},
    {"QZModelObjectButtonFacebook", "", Base::Compound},
    {"QZModelObjectButtonPowerup", "", Base::Compound},
    {"QZModelObjectButtonPurchase", "", Base::Compound},
    {"QZModelObjectButtonSoundControl", "", Base::Compound},
    {"QZModelObjectButtonSwitch", "", Base::Compound},
    {"QZModelObjectButtonUrl", "", Base::Compound},
    {"QZModelObjectCharacterSelector", "", Base::Compound},
    {"QZModelObjectEventObserver", "", Base::Compound},
    {"QZModelObjectGroup", "", Base::Compound},
    {"QZModelObjectImage", "", Base::Compound},
    {"QZModelObjectInstance", "", Base::Compound},
    {"QZModelObjectLabel", "", Base::Compound},
    {"QZModelObjectLoadingBar", "", Base::Compound},
    {"QZModelObjectLockButton", "", Base::Compound},
    {"QZModelObjectManipulator", "", Base::Compound},
    {"QZModelObjectUnlocker", "", Base::Compound},
    {"QZModelObjectSwipeControl", "", Base::Compound},
};

// Pins the table to 68 rows, so adding or removing a row without changing this count stops the
// build.
static_assert(sizeof(kClasses) / sizeof(kClasses[0]) == 68, "the project format has 68 class names");

} // namespace

// Registers one creator per row, in table order. Four names get their own framework classes and
// ignore their row's base. Every other name builds QZModel or QZModelCompound from builtClass and
// the row's default name.
void QZModelController::registerCreators()
{
    for (const DefaultClass& entry : kClasses) {
        const std::string name = entry.name;
        // The alias builds the placed-object class under that class's name.
        const std::string builtClass = name == "QZModelObjectAsset" ? "QZModelObject" : name;
        const std::string defaultName = entry.defaultName;
        // The lambdas below capture builtClass and defaultName by value, because those strings are
        // local to this loop pass and the creator outlives this call.
        QZModelCreator creator;
        // QZModelGeneralSettings is built with its constructor's default empty name. QZNodeUI
        // passes "QZNodeUI" for both constructor arguments.
        if (name == "QZModelGeneralSettings") creator = [] { return new QZModelGeneralSettings(); };
        else if (name == "QZNodeScene") creator = [] { return new QZNodeScene("QZNodeScene"); };
        else if (name == "QZNodeUI") creator = [] { return new QZNodeUI("QZNodeUI", "QZNodeUI"); };
        else if (name == "QZNodeUIStart") creator = [] { return new QZNodeUIStart("QZNodeUIStart"); };
        else if (entry.base == Base::Compound)
            creator = [builtClass, defaultName] { return new QZModelCompound(builtClass, defaultName); };
        else
            creator = [builtClass, defaultName] { return new QZModel(builtClass, defaultName); };
        // The creator is registered under the row's name, not builtClass. So a file element whose
        // className is "QZModelObjectAsset" still finds this creator by that name.
        registerClass(name, std::move(creator));
    }
}
