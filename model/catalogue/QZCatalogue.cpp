/*
 * Fills the model store's class registry, mapping each class name a project entry may carry to a
 * creator that makes an empty model of that class. Most creators default-construct; some hand the
 * constructor a fixed string such as "Untitled", "Obstacle" or "Powerup". The two plain-object
 * entries build a QZModelObject from both a class name and a title. install wires this catalogue
 * into the model framework: a shape factory for the shape attribute, registerClasses as the
 * controller's catalogue registrar, and the controller's class-wide refresh hooks. Until install
 * runs, none of these is set from here.
 */
#include "model/catalogue/QZCatalogue.h"

#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAtlas.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "model/catalogue/QZModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/QZModelObjectButtonControl.h"
#include "model/catalogue/QZModelObjectButtonFacebook.h"
#include "model/catalogue/QZModelObjectButtonSoundControl.h"
#include "model/catalogue/QZModelObjectButtonSwitch.h"
#include "model/catalogue/QZModelObjectButtonUrl.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "model/catalogue/QZModelObjectUnlocker.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelObjectAssetFlag.h"
#include "model/catalogue/QZModelObjectAssetGatekeeper.h"
#include "model/catalogue/QZModelObjectAssetLight.h"
#include "model/catalogue/QZModelObjectAssetLogic.h"
#include "model/catalogue/QZModelObjectAssetMirror.h"
#include "model/catalogue/QZModelObjectAssetParticles.h"
#include "model/catalogue/QZModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/QZModelObjectAssetPath.h"
#include "model/catalogue/QZModelObjectAssetScreenJump.h"
#include "model/catalogue/QZModelObjectAssetTeleport.h"
#include "model/catalogue/QZModelObjectAssetTrail.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAccelerometer.h"
#include "model/catalogue/QZModelObjectBackground.h"
#include "model/catalogue/QZModelObjectCharacterSelector.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectInstance.h"
#include "model/catalogue/QZModelObjectLoadingBar.h"
#include "model/catalogue/QZModelObjectManipulator.h"
#include "model/catalogue/QZModelObjectSwipeControl.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelAssetObstacle.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/QZModelComponentCharacterIcon.h"
#include "model/catalogue/QZModelComponentDamage.h"
#include "model/catalogue/QZModelComponentDeletionThreshold.h"
#include "model/catalogue/QZModelComponentForcedMovement.h"
#include "model/catalogue/QZModelComponentHealth.h"
#include "model/catalogue/QZModelComponentIsoJump.h"
#include "model/catalogue/QZModelComponentMotor.h"
#include "model/catalogue/QZModelComponentMove.h"
#include "model/catalogue/QZModelComponentRotationMapper.h"
#include "model/catalogue/QZModelComponentSlide.h"
#include "model/catalogue/QZModelComponentSpawner.h"
#include "model/catalogue/QZModelComponentWakeup.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectAssetUnit.h"
#include "model/catalogue/QZModelCircle.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelPolygon.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZModelSprite.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeShape.h"

#include <initializer_list>
#include <utility>

namespace QZCatalogue {

namespace {

// Builds a creator that allocates a new default-constructed T on each call; the cast gives the
// lambda the same QZModel* return type for every T.
template <class T> QZModelCreator creatorOf()
{
    return [] { return static_cast<QZModel*>(new T()); };
}

// The string is copied into the lambda by value, so the creator does not depend on the char
// pointer it came from; every model it makes receives the same string.
template <class T> QZModelCreator creatorOf(const char* name)
{
    const std::string given(name);
    return [given] { return static_cast<QZModel*>(new T(given)); };
}

// Maps a shape-type number to a shape model: 1 makes a polygon and 2 a circle. Any other number, 0
// or 3 for example, gives null, so callers must expect no shape.
QZModel* makeShape(int shapeType)
{
    if (shapeType == 1) return new QZModelPolygon();
    if (shapeType == 2) return new QZModelCircle();
    return nullptr;
}

} // namespace

// Registers each model class under its exact class-name string, so a project entry whose class
// string differs in any character matches none of the creators here. Classes are registered in the
// order written below.
void registerClasses(QZModelController& store)
{
    // These seven classes need no constructor argument.
    store.registerClass("QZModelAnimation", creatorOf<QZModelAnimation>());
    store.registerClass("QZModelAtlas", creatorOf<QZModelAtlas>());
    store.registerClass("QZModelFont", creatorOf<QZModelFont>());
    store.registerClass("QZModelLinker", creatorOf<QZModelLinker>());
    store.registerClass("QZModelSound", creatorOf<QZModelSound>());
    store.registerClass("QZModelSprite", creatorOf<QZModelSprite>());
    store.registerClass("QZModelSpriteContainer", creatorOf<QZModelSpriteContainer>());
    // QZModelObject takes two strings, a class name and a title, which neither creatorOf overload
    // passes, so it gets its own lambda.
    store.registerClass("QZModelObject", [] { return static_cast<QZModel*>(new QZModelObject("QZModelObject", "Untitled")); });
    // The table pairs names with creators so the rest register in one loop. creatorOf with a
    // string passes that string to the constructor, so a new QZModelAssetObstacle is built with
    // "Obstacle" and a new QZModelScreen with "Untitled".
    for (const auto& [name, creator] : std::initializer_list<std::pair<const char*, QZModelCreator>>{
             {"QZModelComponentCharacterGameplaySettings", creatorOf<QZModelComponentCharacterGameplaySettings>()},
             {"QZModelComponentCharacterIcon", creatorOf<QZModelComponentCharacterIcon>()},
             {"QZModelComponentDamage", creatorOf<QZModelComponentDamage>()},
             {"QZModelComponentHealth", creatorOf<QZModelComponentHealth>()},
             {"QZModelComponentIsoJump", creatorOf<QZModelComponentIsoJump>()},
             {"QZModelComponentMotor", creatorOf<QZModelComponentMotor>()},
             {"QZModelComponentMove", creatorOf<QZModelComponentMove>()},
             {"QZModelComponentRotationMapper", creatorOf<QZModelComponentRotationMapper>()},
             {"QZModelComponentSlide", creatorOf<QZModelComponentSlide>()},
             {"QZModelComponentSpawner", creatorOf<QZModelComponentSpawner>()},
             {"QZModelComponentWakeup", creatorOf<QZModelComponentWakeup>()},
             {"QZModelComponentForcedMovement", creatorOf<QZModelComponentForcedMovement>()},
             {"QZModelComponentDeletionThreshold", creatorOf<QZModelComponentDeletionThreshold>()},
             {"QZModelAssetCharacter", creatorOf<QZModelAssetCharacter>("Untitled")},
             {"QZModelAssetObstacle", creatorOf<QZModelAssetObstacle>("Obstacle")},
             {"QZModelAssetPowerup", creatorOf<QZModelAssetPowerup>("Powerup")},
             {"QZModelObjectAssetCharacter", creatorOf<QZModelObjectAssetCharacter>()},
             {"QZModelObjectAssetPowerup", creatorOf<QZModelObjectAssetPowerup>()},
             {"QZModelObjectAssetUnit", creatorOf<QZModelObjectAssetUnit>()},
             {"QZModelObjectAssetFlag", creatorOf<QZModelObjectAssetFlag>()},
             {"QZModelObjectAssetGatekeeper", creatorOf<QZModelObjectAssetGatekeeper>()},
             {"QZModelObjectAssetLight", creatorOf<QZModelObjectAssetLight>()},
             {"QZModelObjectAssetLogic", creatorOf<QZModelObjectAssetLogic>()},
             {"QZModelObjectAssetMirror", creatorOf<QZModelObjectAssetMirror>()},
             {"QZModelObjectAssetParticles", creatorOf<QZModelObjectAssetParticles>()},
             {"QZModelObjectAssetParticlesEmitter", creatorOf<QZModelObjectAssetParticlesEmitter>()},
             {"QZModelObjectAssetPath", creatorOf<QZModelObjectAssetPath>()},
             {"QZModelObjectAssetScreenJump", creatorOf<QZModelObjectAssetScreenJump>()},
             {"QZModelObjectAssetTeleport", creatorOf<QZModelObjectAssetTeleport>()},
             {"QZModelObjectAssetTrail", creatorOf<QZModelObjectAssetTrail>()},
             {"QZModelObjectButton", creatorOf<QZModelObjectButton>()},
             {"QZModelObjectButtonPowerup", creatorOf<QZModelObjectButtonPowerup>()},
             {"QZModelObjectButtonPurchase", creatorOf<QZModelObjectButtonPurchase>()},
             {"QZModelObjectButtonCharacterUnlock", creatorOf<QZModelObjectButtonCharacterUnlock>()},
             {"QZModelObjectButtonControl", creatorOf<QZModelObjectButtonControl>()},
             {"QZModelObjectButtonFacebook", creatorOf<QZModelObjectButtonFacebook>()},
             {"QZModelObjectButtonSoundControl", creatorOf<QZModelObjectButtonSoundControl>()},
             {"QZModelObjectButtonSwitch", creatorOf<QZModelObjectButtonSwitch>()},
             {"QZModelObjectButtonUrl", creatorOf<QZModelObjectButtonUrl>()},
             {"QZModelObjectLockButton", creatorOf<QZModelObjectLockButton>()},
             {"QZModelObjectUnlocker", creatorOf<QZModelObjectUnlocker>()},
             {"QZModelObjectLabel", creatorOf<QZModelObjectLabel>()},
             {"QZModelLevelSection", creatorOf<QZModelLevelSection>("Untitled")},
             {"QZModelScreen", creatorOf<QZModelScreen>("Untitled")},
             {"QZModelScreenScene", creatorOf<QZModelScreenScene>("Untitled")},
             {"QZModelObjectAccelerometer", creatorOf<QZModelObjectAccelerometer>()},
             {"QZModelObjectBackground", creatorOf<QZModelObjectBackground>("Untitled")},
             {"QZModelObjectCharacterSelector", creatorOf<QZModelObjectCharacterSelector>()},
             {"QZModelObjectEventObserver", creatorOf<QZModelObjectEventObserver>()},
             {"QZModelObjectGroup", creatorOf<QZModelObjectGroup>()},
             {"QZModelObjectImage", creatorOf<QZModelObjectImage>()},
             {"QZModelObjectInstance", creatorOf<QZModelObjectInstance>()},
             {"QZModelObjectLoadingBar", creatorOf<QZModelObjectLoadingBar>()},
             {"QZModelObjectManipulator", creatorOf<QZModelObjectManipulator>()},
             {"QZModelObjectSwipeControl", creatorOf<QZModelObjectSwipeControl>()},
         }) {
        // Each pair is registered in table order, after the eight classes above and before
        // QZModelObjectAsset below.
        store.registerClass(name, creator);
    }
    // A project entry of class "QZModelObjectAsset" is a plain placed object.
    store.registerClass("QZModelObjectAsset",
                        [] { return static_cast<QZModel*>(new QZModelObject("QZModelObject", "Untitled")); });
}

// Connects this catalogue to the model framework through three static setters on QZPAttributeShape
// and QZModelController.
void install()
{
    // The shape attribute can then build polygons and circles from type numbers through makeShape.
    QZPAttributeShape::setShapeFactory(makeShape);
    // Only the function pointer is stored; install itself never calls registerClasses, which runs
    // whenever the controller calls its registrar.
    QZModelController::setCatalogueRegistrar(&registerClasses);
    // The current hooks are copied first, so any entry not set below keeps its earlier value when
    // the set is written back.
    QZModelRefreshHooks hooks = QZModelController::refreshHooks();
    // Six entries point at the class-wide refresh functions of the powerup buttons, purchase
    // buttons, labels, unlockers (button choices and character choices) and character-unlock
    // buttons.
    hooks.buttonPowerupRefreshAll = &QZModelObjectButtonPowerup::refreshAll;
    hooks.buttonPurchaseRefreshAll = &QZModelObjectButtonPurchase::refreshAll;
    hooks.labelRefreshAll = &QZModelObjectLabel::refreshAll;
    hooks.unlockerRefreshAllButtonChoices = &QZModelObjectUnlocker::refreshAllButtonChoices;
    hooks.unlockerRefreshAllCharacterChoices = &QZModelObjectUnlocker::refreshAllCharacterChoices;
    hooks.buttonCharacterUnlockRefreshAll = &QZModelObjectButtonCharacterUnlock::refreshAll;
    // Editing the copy alone changes nothing; this write is what makes the six new hooks take
    // effect.
    QZModelController::setRefreshHooks(hooks);
}

} // namespace QZCatalogue
