/*
 * Extends the button model into a lock button. It adds locked images, an unlock method with price
 * and store identifier, a destination with world and scene, and auto follow and auto lock flags.
 * The constructor empties the inherited Action value and appends two items to it. It then reorders
 * the attribute list so the locked images sit right after "Image Selected", and the unlock and
 * destination attributes follow the Action enum in a fixed sequence. The getters read attribute
 * values, and the two image getters return each sprite attribute's container model.
 */
#include "model/catalogue/QZModelObjectLockButton.h"

#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeGroup.h"
#include "model/framework/QZPAttributeSprite.h"
#include "model/framework/QZPAttributeString.h"

QZModelObjectLockButton::QZModelObjectLockButton() : QZModelObjectButton("QZModelObjectLockButton", "Lock Button")
{
    actionAttribute()->setValue(std::string());
    actionAttribute()->addItem("Default", "kNoAction");
    actionAttribute()->addItem("Start Checkpoint", "kStartCheckpointButton");

    m_lockedImage = addAttributeOf<QZPAttributeSprite>("Locked Image", kQZPAttributeSprite);
    m_lockedImageSelected = addAttributeOf<QZPAttributeSprite>("Locked Image Selected", kQZPAttributeSprite);
    m_unlock = addAttributeOf<QZPAttributeEnum>("Unlock", kQZPAttributeEnum);
    m_unlock->addItem("Default", "kDefaultUnlock");
    m_unlock->addItem("In Game Currency", "kInGameCurrency");
    m_unlock->addItem("In App Purchase", "kInAppPurchase");
    m_price = addAttributeOf<QZPAttributeFloat>("Price", kQZPAttributeFloat);
    m_price->setVisible(false);
    m_storeIdentifier = addAttributeOf<QZPAttributeString>("Store Identifier", kQZPAttributeString);
    m_storeIdentifier->setVisible(false);
    // This group shares the name "Unlock" with the enum above. It is created after Price and Store
    // Identifier, but the loop below places it first, ahead of the enum.
    auto* unlockGroup = addAttributeOf<QZPAttributeGroup>("Unlock", kQZPAttributeGroup);
    m_destination = addAttributeOf<QZPAttributeEnum>("Destination", kQZPAttributeEnum);
    m_destination->addItem("Menus", "kNodesDestination");
    m_destination->addItem("Scene", "kSceneDestination");
    m_destination->addItem("Next Scene", "kNextSceneDestination");
    m_world = addAttributeOf<QZPAttributeEnum>("World", kQZPAttributeEnum);
    m_world->setVisible(false);
    m_scene = addAttributeOf<QZPAttributeEnum>("Scene", kQZPAttributeEnum);
    m_scene->setVisible(false);
    m_autoFollow = addAttributeOf<QZPAttributeBoolean>("Auto Follow", kQZPAttributeBoolean);
    m_autoLock = addAttributeOf<QZPAttributeBoolean>("Auto Lock", kQZPAttributeBoolean);

    // Final order: "Image Selected", "Locked Image", "Locked Image Selected",
    // "Image", "Autohide", "Stick To Edge", "Action" group and enum, "Unlock"
    // group and enum, "Price", "Store Identifier", "Destination", "World",
    // "Scene", "Auto Follow", "Auto Lock", then the button's from "Back To" on.
    int at = indexOfAttribute(attributeByName("Image Selected"));
    // The pre-increment puts each moved attribute one slot after the previous one. The locked
    // image lands directly below "Image Selected", and the locked selected image below that.
    moveAttribute(m_lockedImage, ++at);
    moveAttribute(m_lockedImageSelected, ++at);
    // Counting restarts from Action's position, so the nine attributes in the list below become
    // the nine slots after it, in that order.
    at = indexOfAttribute(actionAttribute());
    for (QZPAttribute* attribute :
         {static_cast<QZPAttribute*>(unlockGroup), static_cast<QZPAttribute*>(m_unlock),
          static_cast<QZPAttribute*>(m_price), static_cast<QZPAttribute*>(m_storeIdentifier),
          static_cast<QZPAttribute*>(m_destination), static_cast<QZPAttribute*>(m_world),
          static_cast<QZPAttribute*>(m_scene), static_cast<QZPAttribute*>(m_autoFollow),
          static_cast<QZPAttribute*>(m_autoLock)}) {
        moveAttribute(attribute, ++at);
    }
}

QZModel* QZModelObjectLockButton::lockedImage() const { return m_lockedImage->container(); }
QZModel* QZModelObjectLockButton::lockedImageSelected() const { return m_lockedImageSelected->container(); }
std::string QZModelObjectLockButton::unlockMethod() const { return m_unlock->value(); }
// Price is a float attribute but is reported as its integer value.
int QZModelObjectLockButton::price() const { return m_price->intValue(); }
std::string QZModelObjectLockButton::storeIdentifier() const { return m_storeIdentifier->value(); }
std::string QZModelObjectLockButton::destination() const { return m_destination->value(); }
std::string QZModelObjectLockButton::world() const { return m_world->value(); }
std::string QZModelObjectLockButton::scene() const { return m_scene->value(); }
bool QZModelObjectLockButton::autoFollow() const { return m_autoFollow->value(); }
bool QZModelObjectLockButton::autoLock() const { return m_autoLock->value(); }
