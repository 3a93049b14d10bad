/*
 * Builds a character asset's attribute tree in its constructor, grouping animation, sound, effect,
 * game-over and monetization settings; each getter reads one attribute's current value. Loading
 * connections also upgrades an older form in which the unlocked and locked icons were direct
 * animation links, and turns them into a child icon component. Duplication hands a new character
 * and this one to the store's child-copying helper.
 */
#include "model/catalogue/QZModelAssetCharacter.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelComponentCharacterIcon.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeString.h"

using engine::CCDictionary;

namespace {

// The "value" of an old icon link entry, -1 when the entry or its value is missing.
int oldLinkId(engine::PropertyListView dictionary, const char* key)
{
    // A missing entry and an entry without a usable "value" both give -1, which is the sentinel
    // migrateIconLinks treats as no link.
    const engine::PropertyListView entry = dictionary.dictionaryForKey(key);
    if (!entry) return -1;
    return entry.valueForKey("value").intOr(-1);
}

QZModelAnimation* iconAnimation(int id)
{
    // The id is looked up in the store as an animation; the result is passed to the icon setters
    // without a null check.
    return QZStoreAccess::modelAs<QZModelAnimation>(static_cast<unsigned int>(id), "QZModelAssetCharacter",
                                                    "QZModelAnimation");
}

} // namespace

QZModelAssetCharacter::QZModelAssetCharacter(const std::string& name) : QZModelAsset("QZModelAssetCharacter", name)
{
    // Default Animation sits at the top level, while the later animation attributes pass the
    // "Animation" group as their parent.
    m_defaultAnimation = addAttributeOf<QZPAttributeAnimation>("Default Animation", kQZPAttributeAnimation);
    auto* animation = addAttributeOf<QZPAttributeGroup>("Animation", kQZPAttributeGroup);
    m_shootingAnimation =
        addAttributeOf<QZPAttributeAnimation>("Shooting Animation", kQZPAttributeAnimation, 0, animation);
    m_bulletAnimation = addAttributeOf<QZPAttributeAnimation>("Bullet Animation", kQZPAttributeAnimation, 0, animation);
    m_jumpAnimation = addAttributeOf<QZPAttributeAnimation>("Jump Animation", kQZPAttributeAnimation, 0, animation);
    // Only the jump animation is switched to non-looped here; the other animation attributes keep
    // their own default.
    m_jumpAnimation->setLooped(false);
    m_moveAnimation = addAttributeOf<QZPAttributeAnimation>("Move Animation", kQZPAttributeAnimation, 0, animation);
    m_defeatedAnimation =
        addAttributeOf<QZPAttributeAnimation>("Defeated Animation", kQZPAttributeAnimation, 0, animation);
    auto* sound = addAttributeOf<QZPAttributeGroup>("Sound", kQZPAttributeGroup);
    m_jumpSound = addAttributeOf<QZPAttributeSound>("Jump Sound", kQZPAttributeSound, 0, sound);
    m_shootSound = addAttributeOf<QZPAttributeSound>("Shoot Sound", kQZPAttributeSound, 0, sound);
    m_defeatedSound = addAttributeOf<QZPAttributeSound>("Defeated Sound", kQZPAttributeSound, 0, sound);
    m_groundCollision = addAttributeOf<QZPAttributeSound>("Ground Collision", kQZPAttributeSound, 0, sound);
    auto* effects = addAttributeOf<QZPAttributeGroup>("Gameplay Effects", kQZPAttributeGroup);
    m_castShadow = addAttributeOf<QZPAttributeBoolean>("Cast Shadow", kQZPAttributeBoolean, 0, effects);
    // setValueAndDefault sets both the current and the default value, so new characters cast
    // shadows.
    m_castShadow->setValueAndDefault(true);
    m_autoTilt = addAttributeOf<QZPAttributeBoolean>("Auto Tilt", kQZPAttributeBoolean, 0, effects);
    auto* gameOver = addAttributeOf<QZPAttributeGroup>("Game Over Effects", kQZPAttributeGroup);
    m_gameOverDelay = addAttributeOf<QZPAttributeFloat>("Game Over Delay", kQZPAttributeFloat, 0, gameOver);
    m_cameraShake = addAttributeOf<QZPAttributeFloat>("Camera Shake", kQZPAttributeFloat, 0, gameOver);
    m_cameraFlash = addAttributeOf<QZPAttributeFloat>("Camera Flash", kQZPAttributeFloat, 0, gameOver);
    m_fallAttribute = addAttributeOf<QZPAttributeFloat>("Fall Attribute", kQZPAttributeFloat, 0, gameOver);
    auto* monetization = addAttributeOf<QZPAttributeGroup>("Monetization", kQZPAttributeGroup);
    // The first string of each item is the shown label and the second is the stored value that
    // purchaseMethod() returns, e.g. "kFree".
    m_purchaseMethod = addAttributeOf<QZPAttributeEnum>("Purchase Method", kQZPAttributeEnum, 0, monetization);
    m_purchaseMethod->addItem("Free", "kFree");
    m_purchaseMethod->addItem("In Game Currency", "kInGameCurrency");
    m_purchaseMethod->addItem("In App Purchase", "kInAppPurchase");
    m_purchaseMethod->addItem("Rewarded Videos", "kRewardedVideos");
    m_purchaseMethod->addItem("Web Link", "kWebLink");
    m_price = addAttributeOf<QZPAttributeFloat>("Price", kQZPAttributeFloat, 0, monetization);
    // Price, store identifier, web link and ad network all start hidden; no code in this file
    // shows them.
    m_price->setVisible(false);
    m_storeIdentifier = addAttributeOf<QZPAttributeString>("Store Identifier", kQZPAttributeString, 0, monetization);
    m_storeIdentifier->setVisible(false);
    m_webLink = addAttributeOf<QZPAttributeString>("Web Link", kQZPAttributeString, 0, monetization);
    m_webLink->setVisible(false);
    m_adNetwork = addAttributeOf<QZPAttributeEnum>("Ad Network", kQZPAttributeEnum, 0, monetization);
    m_adNetwork->addItem("HeyZap", "kHeyzap");
    m_adNetwork->setVisible(false);
}

void QZModelAssetCharacter::loadConnections(engine::PropertyListView dictionary)
{
    QZModelAsset::loadConnections(dictionary);
    // Migration runs after the base class has loaded the current links, and only when a dictionary
    // was given.
    if (dictionary) migrateIconLinks(dictionary);
}

void QZModelAssetCharacter::migrateIconLinks(engine::PropertyListView dictionary)
{
    const int unlocked = oldLinkId(dictionary, "Unlocked Animation");
    const int locked = oldLinkId(dictionary, "Locked Animation");
    // When neither old key is present, nothing is created, so a load without them adds no
    // component.
    if (unlocked == -1 && locked == -1) return;
    // When only one old link is present, only that icon is set; the other keeps the component's
    // own default.
    auto* icon = new QZModelComponentCharacterIcon();
    if (unlocked != -1) icon->setRegularIcon(iconAnimation(unlocked));
    if (locked != -1) icon->setLockedIcon(iconAnimation(locked));
    // The component is registered in the store before it is attached as a child.
    QZStoreAccess::registerNew(icon);
    addChild(icon);
}

QZModel* QZModelAssetCharacter::duplicate()
{
    // The new character starts as "Untitled" and goes to registeredCopyWithChildren, while
    // obstacles and power-ups use registeredCopy.
    return QZStoreAccess::registeredCopyWithChildren(new QZModelAssetCharacter("Untitled"), this);
}

// The image comes from the default animation's sprite, not from any other animation attribute.
QZModel* QZModelAssetCharacter::image() const { return m_defaultAnimation->sprite(); }
QZModel* QZModelAssetCharacter::defaultAnimation() const { return m_defaultAnimation->animation(); }
QZModel* QZModelAssetCharacter::shootingAnimation() const { return m_shootingAnimation->animation(); }
QZModel* QZModelAssetCharacter::bulletAnimation() const { return m_bulletAnimation->animation(); }
QZModel* QZModelAssetCharacter::jumpAnimation() const { return m_jumpAnimation->animation(); }
QZModel* QZModelAssetCharacter::moveAnimation() const { return m_moveAnimation->animation(); }
QZModel* QZModelAssetCharacter::defeatedAnimation() const { return m_defeatedAnimation->animation(); }
QZModel* QZModelAssetCharacter::jumpSound() const { return m_jumpSound->sound(); }
QZModel* QZModelAssetCharacter::shootSound() const { return m_shootSound->sound(); }
QZModel* QZModelAssetCharacter::defeatedSound() const { return m_defeatedSound->sound(); }
QZModel* QZModelAssetCharacter::groundCollisionSound() const { return m_groundCollision->sound(); }
bool QZModelAssetCharacter::castShadow() const { return m_castShadow->value(); }
bool QZModelAssetCharacter::autoTilt() const { return m_autoTilt->value(); }
float QZModelAssetCharacter::gameOverDelay() const { return m_gameOverDelay->value(); }
float QZModelAssetCharacter::cameraShake() const { return m_cameraShake->value(); }
float QZModelAssetCharacter::cameraFlash() const { return m_cameraFlash->value(); }
float QZModelAssetCharacter::fallAttribute() const { return m_fallAttribute->value(); }
// Returns the stored item string, such as "kInAppPurchase", not the shown label.
std::string QZModelAssetCharacter::purchaseMethod() const { return m_purchaseMethod->value(); }
float QZModelAssetCharacter::price() const { return m_price->value(); }
std::string QZModelAssetCharacter::storeIdentifier() const { return m_storeIdentifier->value(); }
std::string QZModelAssetCharacter::webLink() const { return m_webLink->value(); }
