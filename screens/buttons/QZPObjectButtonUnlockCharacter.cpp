/*
 * Drives one character-unlock button. setModel finds the character by the model's id text, builds
 * up to three hidden icon children and finds the character's place in the store list. Each update
 * picks the look from the unlock state and the selected character, runs a pending web-link
 * countdown and passes the model's opacity to the icons. A press on a locked character starts
 * CharacterPurchase, which either has it paid with coins here, or has it take purchaseFinished and
 * unlockSelected as callbacks, or starts a web link that unlocks after the countdown.
 */
#include "screens/buttons/QZPObjectButtonUnlockCharacter.h"

#include "screens/buttons/MakeButton.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelComponentCharacterIcon.h"
#include "model/catalogue/QZModelObjectButtonCharacterUnlock.h"
#include "objects/QZPAnimationObject.h"
#include "screens/ButtonImages.h"
#include "screens/buttons/CharacterPurchase.h"
#include "screens/buttons/CoinPurse.h"
#include "screens/buttons/StoreLookup.h"
#include "services/QZAdController.h"
#include "services/QZPSettingsController.h"
#include "services/QZPurchaseBridge.h"

#include <vector>

QZPObjectButtonUnlockCharacter* QZPObjectButtonUnlockCharacter::create()
{
    return makeButton(new QZPObjectButtonUnlockCharacter(), nullptr, nullptr, nullptr);
}

QZPObjectButtonUnlockCharacter::~QZPObjectButtonUnlockCharacter()
{
    // Clears callbacks that CharacterPurchase::begin may have registered with this button as
    // target.
    QZPurchaseBridge::shared()->clearCallback(this);
    QZAdController::shared()->clearRewardedVideoCallback(this);
}

QZPAnimationObject* QZPObjectButtonUnlockCharacter::makeIcon(QZModel* animation)
{
    auto* model = dynamic_cast<QZModelAnimation*>(animation);
    // An icon needs at least one frame to show (30 a second); parts it may lack.
    if (!model || engine::saturatingInt(model->duration() * 30) < 1) return nullptr;
    QZPAnimationObject* icon = QZPAnimationObject::create(model, nullptr, true);
    if (!icon) return nullptr;
    // Icons start hidden and setLook shows one. The point (50, 50) is the centre of the 100×100
    // normal image set in setModel.
    icon->setVisible(false);
    icon->setPosition(engine::CCPoint(50, 50));
    addChild(icon);
    return icon;
}

void QZPObjectButtonUnlockCharacter::setModel(QZModelObjectButton* model)
{
    QZPObjectButton::setModel(model);
    m_unlockModel = dynamic_cast<QZModelObjectButtonCharacterUnlock*>(model);
    QZModel* found = m_unlockModel ? StoreLookup::modelByIdText(m_unlockModel->character()) : nullptr;
    // The class name is checked before the cast, so a model with another class leaves the button
    // without icons.
    auto* character = found && found->classNameRef() == "QZModelAssetCharacter"
                          ? dynamic_cast<QZModelAssetCharacter*>(found)
                          : nullptr;
    if (character) {
        auto* icon =
            dynamic_cast<QZModelComponentCharacterIcon*>(character->childByClass("QZModelComponentCharacterIcon"));
        QZModel* regular = icon ? icon->regularIcon() : nullptr;
        // With no regular icon in the icon component, the character's default animation serves.
        m_regularIcon = makeIcon(regular ? regular : character->defaultAnimation());
        if (icon) {
            m_lockedIcon = makeIcon(icon->lockedIcon());
            m_selectedIcon = makeIcon(icon->selectedIcon());
        }
    }
    // The frame images are replaced by a black square only, so the icons carry the whole look.
    setNormalImage(solidColorSprite(100, 100, engine::ccColor4B{0, 0, 0, 255}));
    setSelectedImage(nullptr);
    setDisabledImage(nullptr);
    // The index stays 0 when there is no character or no match; with duplicates the last match
    // wins.
    m_characterIndex = 0;
    const std::vector<QZModel*> characters = StoreLookup::characters();
    for (std::size_t i = 0; character && i < characters.size(); ++i)
        if (characters[i]->id() == character->id()) m_characterIndex = static_cast<int>(i);
}

void QZPObjectButtonUnlockCharacter::setLook(int look)
{
    // update calls this on every frame; the early return avoids toggling the icons again when the
    // look has not changed.
    if (look == m_look) return;
    m_look = look;
    const auto show = [](QZPAnimationObject* icon, bool visible) {
        if (icon) icon->setVisible(visible);
    };
    show(m_regularIcon, false);
    show(m_lockedIcon, false);
    show(m_selectedIcon, false);
    if (look == kUnlocked) show(m_regularIcon, true);
    // A missing locked or selected icon falls back to the regular one.
    if (look == kLocked) show(m_lockedIcon ? m_lockedIcon : m_regularIcon, true);
    if (look == kSelected) show(m_selectedIcon ? m_selectedIcon : m_regularIcon, true);
}

float QZPObjectButtonUnlockCharacter::modelOpacity() const
{
    QZModelObjectButton* button = model();
    // Without a model the opacity is zero, which also blocks selection in onActivate.
    return button ? button->opacityAt(animationTime(), animationState()) : 0.0f;
}

void QZPObjectButtonUnlockCharacter::update(float dt)
{
    QZPObjectButton::update(dt);
    QZPSettingsController* progress = QZPSettingsController::shared();
    if (CharacterPurchase::isUnlocked(m_characterIndex))
        setLook(progress->selectedCharacter() == m_characterIndex ? kSelected : kUnlocked);
    else
        setLook(kLocked);
    // The countdown counts update calls: set to 10 by a web-link start, it reaches 0 and unlocks
    // on the tenth update after that.
    if (m_pendingUnlock && --m_pendingCountdown <= 0) {
        m_pendingUnlock = false;
        unlockSelected();
    }
    const float opacity = modelOpacity();
    // The icons are children driven by hand: each gets the button's opacity and its own update
    // step.
    for (QZPAnimationObject* icon : {m_regularIcon, m_lockedIcon, m_selectedIcon}) {
        if (!icon) continue;
        icon->setOpacityFactor(opacity);
        icon->update(dt);
    }
}

void QZPObjectButtonUnlockCharacter::onActivate()
{
    if (m_look == kLocked) buy(m_characterIndex);
    // Only a visible (nonzero opacity), unlocked and existing character is selected; the choice
    // goes to the settings.
    if (m_look == kUnlocked && modelOpacity() != 0 && StoreLookup::characterAt(m_characterIndex)) {
        QZPSettingsController::shared()->setSelectedCharacter(m_characterIndex);
        setLook(kSelected);
    }
}

void QZPObjectButtonUnlockCharacter::buy(int index)
{
    QZModelAssetCharacter* character = StoreLookup::characterAt(index);
    if (!character) return;
    const auto start = CharacterPurchase::begin(
        *character, this, static_cast<QZPurchaseCallback>(&QZPObjectButtonUnlockCharacter::purchaseFinished),
        static_cast<QZRewardedVideoCallback>(&QZPObjectButtonUnlockCharacter::unlockSelected));
    // A coin start unlocks and selects at once if the coins suffice; otherwise it only logs.
    if (start == CharacterPurchase::Start::kPayWithCoins) {
        if (CoinPurse::pay(character->price()))
            CharacterPurchase::unlockAndSelect(index);
        else
            debugLog("not enought coins to unlock");
    } else if (start == CharacterPurchase::Start::kWebLink) {
        m_pendingUnlock = true;
        m_pendingCountdown = 10;
    }
}

void QZPObjectButtonUnlockCharacter::unlockSelected()
{
    if (!StoreLookup::characterAt(m_characterIndex)) return;
    CharacterPurchase::unlockAndSelect(m_characterIndex);
    setLook(kSelected);
}
