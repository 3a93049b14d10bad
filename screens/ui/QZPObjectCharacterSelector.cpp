/*
 * Builds and runs the character carousel from its model. create calls layout, which reads the
 * stored selection and then builds the labels, one icon set per store entry, the suggestion button
 * and the unlock button, in that order. Touches move m_scrollTarget and m_velocity, and each
 * update eases m_scrollOffset toward the target, places the icons and picks the item at the
 * centre. m_currentIndex is the centred item, and m_selectedIndex mirrors the selection stored in
 * QZPSettingsController, which showItem writes for unlocked characters. Unlocks go through
 * CharacterPurchase; the purchase and video callbacks use m_unlockIndex, and web links use a
 * countdown in update.
 */
#include "screens/ui/QZPObjectCharacterSelector.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCLabelBMFont.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCMenuItemSprite.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelComponentCharacterIcon.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectCharacterSelector.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPAnimationObject.h"
#include "screens/ButtonImages.h"
#include "screens/buttons/CharacterPurchase.h"
#include "screens/buttons/CoinPurse.h"
#include "screens/buttons/StoreLookup.h"
#include "screens/controls/TouchArea.h"
#include "services/QZAdController.h"
#include "services/QZPSettingsController.h"
#include "services/QZPurchaseBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Returns null when there is no animation or when the child at index is not a QZModelObject.
QZModelObject* childObject(QZModelAnimation* animation, int index)
{
    return animation ? dynamic_cast<QZModelObject*>(animation->childAt(index)) : nullptr;
}

// A menu item of three looks of the image, at the selector's origin.
engine::CCMenuItem* imageButton(engine::CCNode* parent, QZModel* image, engine::CCObject* target,
                                engine::SEL_MenuHandler selector)
{
    // Returns null when the image is not a sprite container or any of the three sprites fails;
    // nothing is added to parent then. The selected look is tinted mid grey and the disabled look
    // darker.
    auto* sprites = dynamic_cast<QZModelSpriteContainer*>(image);
    if (!sprites) return nullptr;
    engine::RefPtr<engine::CCSprite> normal = sprites->createNode(1.0f, true);
    engine::RefPtr<engine::CCSprite> selected = sprites->createNode(1.0f, true);
    engine::RefPtr<engine::CCSprite> disabled = sprites->createNode(1.0f, true);
    if (!normal || !selected || !disabled) return nullptr;
    selected->setColor(engine::ccColor3B{128, 128, 128});
    disabled->setColor(engine::ccColor3B{60, 60, 60});
    // The item is owned by a new menu at the parent's origin, so the caller positions the item and
    // not the menu.
    engine::CCMenu* menu = engine::CCMenu::create();
    menu->setPosition(engine::CCPoint(0, 0));
    menu->setAnchorPoint(engine::CCPoint(0, 0));
    parent->addChild(menu);
    engine::CCMenuItem* item =
        engine::CCMenuItemSprite::create(normal.get(), selected.get(), disabled.get(), target, selector);
    menu->addChild(item);
    return item;
}

} // namespace

// A null model gives no selector.
QZPObjectCharacterSelector* QZPObjectCharacterSelector::create(QZModelObjectCharacterSelector* model)
{
    if (!model) return nullptr;
    auto* selector = new QZPObjectCharacterSelector();
    selector->init();
    selector->layout(model);
    selector->autorelease();
    // This is set after layout, so it replaces the position that layout's update(0) took from the
    // model's animation, until the next update sets it from positionAt again.
    selector->setPosition(model->randomPosition());
    selector->setRotation(model->randomRotation());
    selector->setUserObject(model);
    return selector;
}

// Removes this selector from both services' callbacks, so neither calls into a destroyed node.
QZPObjectCharacterSelector::~QZPObjectCharacterSelector()
{
    QZPurchaseBridge::shared()->clearCallback(this);
    QZAdController::shared()->clearRewardedVideoCallback(this);
}

// A selector without a model has spread 0, which stacks every item at the centre.
float QZPObjectCharacterSelector::spread() const
{
    return m_model ? m_model->spread() : 0.0f;
}

// The order matters: showItem needs the labels, the range check needs the items, and refreshItems
// needs the final m_currentIndex. m_selectedIndex keeps the stored value even when it is out of
// range. For example, a stored 7 with 5 items centres item 0 while m_selectedIndex stays 7, until
// showItem stores 0 if that character is unlocked.
void QZPObjectCharacterSelector::layout(QZModelObjectCharacterSelector* model)
{
    m_model = model;
    QZPSettingsController* progress = QZPSettingsController::shared();
    m_selectedIndex = progress->selectedCharacter();
    m_currentIndex = m_selectedIndex;
    makeLabels();
    makeItems();
    // A stored selection the project no longer has starts at the first character.
    if (m_currentIndex < 0 || m_currentIndex >= itemCount()) m_currentIndex = 0;
    showItem(m_currentIndex);
    makeSuggestionButton();
    makeUnlockButton();
    refreshItems();
    // Places the icons and sets the button and label visibility before the first frame.
    update(0);
}

// A font id of 0 or less, or one that is not a font, leaves both labels null. With a spacing of
// 40, the price sits at y = -70 and the name at y = 60.
void QZPObjectCharacterSelector::makeLabels()
{
    const int fontId = m_model->labelName();
    auto* font = fontId > 0 ? dynamic_cast<QZModelFont*>(QZModelController::sharedInstance()->modelById(
                                  static_cast<unsigned int>(fontId)))
                            : nullptr;
    if (!font) return;
    const auto spacing = static_cast<float>(m_model->labelVerticalSpacing());
    const auto place = [this](engine::CCLabelBMFont* label, float y) {
        label->setAlignment(engine::kCCTextAlignmentCenter);
        label->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        label->setPosition(engine::CCPoint(0, y));
        addChild(label);
    };
    if ((m_priceLabel = font->createLabel())) {
        m_priceLabel->setScale(0.9f);
        place(m_priceLabel, -spacing - 30);
    }
    if (m_model->labelVisibility() && (m_nameLabel = font->createLabel())) place(m_nameLabel, spacing + 20);
}

// Only locked characters sold for coins whose price is at most the current coin total become
// suggestion candidates. For example, with candidates {2, 5} and a random value of 7, 7 % 2 = 1
// picks 5.
void QZPObjectCharacterSelector::makeItems()
{
    const int coins = CoinPurse::total();
    std::vector<int> candidates;
    const std::vector<QZModel*> characters = StoreLookup::characters();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        auto* character = dynamic_cast<QZModelAssetCharacter*>(characters[i]);
        Item item;
        if (character) {
            auto* icon = dynamic_cast<QZModelComponentCharacterIcon*>(
                character->childByClass("QZModelComponentCharacterIcon"));
            if (icon) {
                item.regularIcon = makeAnimation(icon->regularIcon());
                item.selectedIcon = makeAnimation(icon->selectedIcon());
                item.lockedIcon = makeAnimation(icon->lockedIcon());
            }
            // Falls back to the character's default animation when there is no icon component or
            // it yields no regular icon.
            if (!item.regularIcon) item.regularIcon = makeAnimation(character->defaultAnimation());
            const int index = static_cast<int>(i);
            if (!CharacterPurchase::isUnlocked(index) && character->purchaseMethod() == "kInGameCurrency" &&
                character->price() <= static_cast<float>(coins))
                candidates.push_back(index);
        }
        // This is pushed for every store entry, even a non-character one (empty icons), so
        // m_items[i] always matches store index i.
        m_items.push_back(item);
    }
    if (!candidates.empty())
        m_suggestedIndex = candidates[static_cast<std::size_t>(engine::Random::next()) % candidates.size()];
}

// Returns null for a model that is not an animation or has no children. The icon starts at the
// model's opacity for time 0 and state 0 and shares the selector's z order.
QZPAnimationObject* QZPObjectCharacterSelector::makeAnimation(QZModel* animation)
{
    auto* model = dynamic_cast<QZModelAnimation*>(animation);
    if (!model || model->childCount() == 0) return nullptr;
    QZPAnimationObject* object = QZPAnimationObject::create(model, this, false);
    if (!object) return nullptr;
    object->setOpacityFactor(m_model->opacityAt(0, 0));
    addChild(object, getZOrder());
    return object;
}

// Only the first child of the suggestion animation is used, and only if it has an image.
void QZPObjectCharacterSelector::makeSuggestionButton()
{
    auto* animation = dynamic_cast<QZModelAnimation*>(m_model->unlockSuggestion());
    QZModelObject* face = childObject(animation, 0);
    if (!face || !face->image()) return;
    m_suggestionButton =
        imageButton(this, face->image(), this, menu_selector(QZPObjectCharacterSelector::unlockSuggested));
    if (!m_suggestionButton) return;
    m_suggestionButton->setPosition(face->positionAt(0, 0));
    m_suggestionButton->setRotation(face->rotationAt(0, 0));
    // Kept as the base, so update's pulse scales from it instead of compounding on the previous
    // frame's scale.
    m_suggestionScale = face->scaleAt(0, 0);
    m_suggestionButton->setScaleX(m_suggestionScale.x);
    m_suggestionButton->setScaleY(m_suggestionScale.y);
}

void QZPObjectCharacterSelector::makeUnlockButton()
{
    auto* animation = dynamic_cast<QZModelAnimation*>(m_model->unlockButton());
    // An animation without parts has nothing to press.
    if (!animation || animation->childCount() == 0) return;
    QZModelObject* only = childObject(animation, 0);
    // A single part with an image becomes a plain image button.
    if (animation->childCount() == 1 && only && only->image()) {
        m_unlockButton =
            imageButton(this, only->image(), this, menu_selector(QZPObjectCharacterSelector::unlockCurrent));
        if (!m_unlockButton) return;
        m_unlockButton->setPosition(only->positionAt(0, 0));
        m_unlockButton->setRotation(only->rotationAt(0, 0));
        const engine::CCPoint scale = only->scaleAt(0, 0);
        m_unlockButton->setScaleX(scale.x);
        m_unlockButton->setScaleY(scale.y);
        return;
    }
    // With several parts, or one part without an image, the animation is played as it is, and a
    // transparent menu item is laid over it to take the press.
    m_unlockAnimation = QZPAnimationObject::create(animation, nullptr, true);
    if (!m_unlockAnimation) return;
    addChild(m_unlockAnimation);
    m_unlockAnimation->updateBoundingRect();
    const engine::CCRect bounds = m_unlockAnimation->boundingRect();
    const engine::ccColor4B clear{0, 0, 0, 0};
    engine::CCMenu* menu = engine::CCMenu::create();
    // The menu sits at the animation's bounds origin, so the item's position below is relative to
    // it.
    menu->setPosition(bounds.origin);
    addChild(menu);
    m_unlockButton = engine::CCMenuItemSprite::create(
        solidColorSprite(bounds.size.width, bounds.size.height, clear),
        solidColorSprite(bounds.size.width, bounds.size.height, clear), this,
        menu_selector(QZPObjectCharacterSelector::unlockCurrent));
    menu->addChild(m_unlockButton);
    // The part drawn lowest is the face of the button.
    QZModelObject* face = nullptr;
    for (int i = 0; i < static_cast<int>(animation->childCount()); ++i) {
        QZModelObject* part = childObject(animation, i);
        // Strict < keeps the earlier part when two parts share a depth.
        if (part && (!face || part->zDepth() < face->zDepth())) face = part;
    }
    if (!face) return;
    // The item starts with the size of the whole bounds and is then narrowed to the face.
    m_unlockButton->setContentSize(face->contentSize());
    const engine::CCPoint at = face->positionAt(0, 0);
    // For example, a face at (120, 40) with a bounds origin of (100, 30) puts the item at (20, 10)
    // inside the menu.
    m_unlockButton->setPosition(engine::CCPoint(at.x - bounds.origin.x, at.y - bounds.origin.y));
}

// Only the index changes here; at rest, update then eases the row until this item is at x = 0.
void QZPObjectCharacterSelector::selectItem(int index)
{
    m_currentIndex = index;
    showItem(index);
}

void QZPObjectCharacterSelector::showItem(int index)
{
    const QZModelAssetCharacter* character = StoreLookup::characterAt(index);
    if (!character) {
        if (m_priceLabel) m_priceLabel->setVisible(false);
        return;
    }
    const float price = character->price();
    if (m_priceLabel) {
        const bool priced = price != 0 && character->purchaseMethod() == "kInGameCurrency";
        m_priceLabel->setVisible(priced);
        if (priced) m_priceLabel->setString(std::to_string(static_cast<int>(price)).c_str());
    }
    if (m_nameLabel) m_nameLabel->setString(character->name().c_str());
    if (CharacterPurchase::isUnlocked(index)) {
        QZPSettingsController* progress = QZPSettingsController::shared();
        progress->setSelectedCharacter(index);
        // This is reread rather than set to index, so the next update's compare sees no change and
        // does not jump the carousel.
        m_selectedIndex = progress->selectedCharacter();
    }
}

// For an unlocked item, the selected icon shows only for the centred item and only if it exists;
// otherwise the regular icon shows. For a locked item, the locked icon shows, or the regular icon
// when there is none.
void QZPObjectCharacterSelector::refreshItems()
{
    for (int i = 0; i < itemCount(); ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        if (CharacterPurchase::isUnlocked(i)) {
            const bool selected = item.selectedIcon && i == m_currentIndex;
            if (item.selectedIcon) item.selectedIcon->setVisible(selected);
            if (item.regularIcon) item.regularIcon->setVisible(!selected);
            if (item.lockedIcon) item.lockedIcon->setVisible(false);
        } else {
            if (item.selectedIcon) item.selectedIcon->setVisible(false);
            if (item.lockedIcon) item.lockedIcon->setVisible(true);
            if (item.regularIcon) item.regularIcon->setVisible(!item.lockedIcon);
        }
    }
}

// An index with no store character does nothing, and no sound plays.
void QZPObjectCharacterSelector::unlockNow(int index)
{
    if (!StoreLookup::characterAt(index)) return;
    CharacterPurchase::unlockAndSelect(index);
    m_selectedIndex = QZPSettingsController::shared()->selectedCharacter();
    StoreLookup::playEffect(m_model->unlockYes());
}

// An unlocked or unknown character only refreshes the icons.
void QZPObjectCharacterSelector::unlockCharacter(int index)
{
    QZModelAssetCharacter* character = StoreLookup::characterAt(index);
    // Nothing to sell twice.
    if (!character || CharacterPurchase::isUnlocked(index)) {
        refreshItems();
        return;
    }
    // Holds a reference to the selector until this call returns, even if something begin or the
    // payment triggers releases it.
    engine::RefPtr<engine::CCObject> keep(this);
    // Set before begin, so a callback that arrives during or after begin unlocks this character.
    m_unlockIndex = index;
    const auto start = CharacterPurchase::begin(
        *character, this, static_cast<QZPurchaseCallback>(&QZPObjectCharacterSelector::purchaseDidComplete),
        static_cast<QZRewardedVideoCallback>(&QZPObjectCharacterSelector::completeUnlock));
    // Coin payment is settled here at once. A web link unlocks later in update, and in-app
    // purchases and videos complete through the callbacks passed above.
    if (start == CharacterPurchase::Start::kPayWithCoins) {
        if (CoinPurse::pay(character->price())) {
            unlockNow(index);
        } else {
            StoreLookup::playEffect(m_model->unlockNo());
            debugLog("not enought coins to unlock");
        }
    } else if (start == CharacterPurchase::Start::kWebLink) {
        m_webLinkIndex = index;
        m_webLinkPending = true;
        // This counts update calls, not seconds: with 10, the tenth update after this unlocks
        // m_webLinkIndex.
        m_webLinkCountdown = 10;
    }
    refreshItems();
}

void QZPObjectCharacterSelector::completeUnlock()
{
    unlockNow(m_unlockIndex);
}

// Unlocks only if the asked-for character is sold in-app under this exact product id; any other
// completion just refreshes the icons.
void QZPObjectCharacterSelector::purchaseDidComplete(const std::string& productId)
{
    debugLog("[QZPObjectButtonPurchase] purchase did complete: %s", productId.c_str());
    const QZModelAssetCharacter* asked = StoreLookup::characterAt(m_unlockIndex);
    if (asked && asked->purchaseMethod() == "kInAppPurchase" && asked->storeIdentifier() == productId)
        unlockNow(m_unlockIndex);
    refreshItems();
}

void QZPObjectCharacterSelector::unlockCurrent(engine::CCObject*)
{
    unlockCharacter(m_currentIndex);
}

// The suggestion is cleared whether or not the unlock succeeded. showItem runs afterwards, so the
// labels and the stored selection reflect the result.
void QZPObjectCharacterSelector::unlockSuggested(engine::CCObject*)
{
    if (m_suggestedIndex < 0) return;
    m_currentIndex = m_suggestedIndex;
    unlockCharacter(m_currentIndex);
    m_suggestedIndex = -1;
    showItem(m_currentIndex);
}

// Restarts the time that update feeds to the model's opacity and position curves.
void QZPObjectCharacterSelector::setAnimationState(int state)
{
    m_animationState = state;
    m_animationTime = 0;
}

bool QZPObjectCharacterSelector::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    // A hidden selector claims no touch, so it gets no move or end events either.
    if (!isVisible()) return false;
    // Stops any glide as soon as a finger comes down.
    m_velocity = 0;
    return TouchArea::contains(this, m_model, touch);
}

void QZPObjectCharacterSelector::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!isVisible()) return;
    // A drag starts only once the touch is inside the area, and it then continues even outside it.
    if (TouchArea::contains(this, m_model, touch)) m_dragging = true;
    if (!m_dragging) return;
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    m_scrollTarget += dx * 1.2f;
    // Movement is scaled by 1.2, and the glide speed is clamped. For example, dx = 50 moves the
    // target by 60 but sets the velocity to 50.
    m_velocity = std::clamp(dx * 1.2f, -50.0f, 50.0f);
    refreshItems();
}

void QZPObjectCharacterSelector::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!isVisible()) return;
    const float s = spread();
    // Without a spread every item stands at the centre: a tap picks nothing.
    if (!m_dragging && s > 0) {
        // Rounds the tap's offset from the centre to whole items, truncating toward zero. With
        // spread 100 and current item 2, a tap at x = 160 gives 210, so item 4; a tap at x = -40
        // gives -90, so item 2 stays.
        float x = convertToNodeSpace(touch->getLocation()).x;
        x = x > 0 ? x + s / 2 : x - s / 2;
        const int k = m_currentIndex + static_cast<int>(x / s);
        if (k >= 0 && k < itemCount()) {
            m_currentIndex = k;
            showItem(k);
        }
    }
    m_dragging = false;
    refreshItems();
}

// onExit calls this with null arguments, so it must not read the touch.
void QZPObjectCharacterSelector::ccTouchCancelled(engine::CCTouch*, engine::CCEvent*)
{
    if (!m_dragging) return;
    m_dragging = false;
    m_velocity = 0; // no glide either: it would pick what passes the middle
    refreshItems();
}

void QZPObjectCharacterSelector::onEnter()
{
    CCNode::onEnter();
    // Priority 0 and no swallowing, so other delegates still get the same touches.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void QZPObjectCharacterSelector::onExit()
{
    // The delegate is removed first, so no touch arrives after the cancel below clears the drag.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    ccTouchCancelled(nullptr, nullptr);
    CCNode::onExit();
}

void QZPObjectCharacterSelector::update(float dt)
{
    if (!m_model) return;
    m_animationTime += dt;

    // The web-link unlock waits for the countdown that unlockCharacter set.
    if (m_webLinkPending && --m_webLinkCountdown <= 0) {
        m_webLinkPending = false;
        unlockNow(m_webLinkIndex);
        refreshItems();
    }

    // A selection changed outside this selector moves the carousel to it.
    const int stored = QZPSettingsController::shared()->selectedCharacter();
    if (stored != m_selectedIndex) {
        m_currentIndex = m_selectedIndex = stored;
        refreshItems();
    }

    const float s = spread();
    // Below a speed of 2 per update, the row stops gliding and snaps instead.
    const bool gliding = std::fabs(m_velocity) > 2;
    if (!m_dragging) {
        if (gliding) {
            // Friction keeps 94% of the speed each update; at the first or last item it is damped
            // again by 0.7, so a speed of 10 becomes 9.4 and then 6.58.
            m_velocity *= 0.94f;
            m_scrollTarget += m_velocity;
            if (m_currentIndex == 0 || m_currentIndex == itemCount() - 1) m_velocity *= 0.7f;
        } else {
            // The target mixes 70% of the current offset with 30% of -spread × index. With spread
            // 100 and index 3, this together with the easing below settles the offset at -300,
            // putting item 3 at x = 0.
            m_scrollTarget = m_scrollOffset * 0.7f - s * static_cast<float>(m_currentIndex) * 0.3f;
        }
    }
    // Eases a quarter of the way toward the target each update, whatever dt is.
    m_scrollOffset = m_scrollTarget * 0.25f + m_scrollOffset * 0.75f;

    const float opacity = m_model->opacityAt(m_animationTime, static_cast<unsigned int>(m_animationState));
    // Truncated to a whole number: a spread of 75 gives 37.
    const auto half = static_cast<float>(static_cast<int>(s / 2));
    for (int i = 0; i < itemCount(); ++i) {
        const float x = s * static_cast<float>(i) + m_scrollOffset;
        const Item item = m_items[static_cast<std::size_t>(i)];
        for (QZPAnimationObject* icon : {item.regularIcon, item.selectedIcon, item.lockedIcon}) {
            if (!icon) continue;
            icon->setOpacityFactor(opacity);
            icon->setPosition(engine::CCPoint(x, 0));
            icon->update(dt);
        }
        // The centred item is picked only while the row is dragged or gliding, so a row at rest
        // keeps its index.
        if (x > -half && x < half && (m_dragging || gliding)) {
            m_currentIndex = i;
            showItem(i);
            refreshItems();
        }
    }

    const QZModelAssetCharacter* character = StoreLookup::characterAt(m_currentIndex);
    // A missing character counts as not locked, which hides the price and both unlock controls.
    const bool locked = character && !CharacterPurchase::isUnlocked(m_currentIndex);
    if (m_priceLabel) {
        m_priceLabel->setVisible(locked && character->price() != 0 &&
                                 character->purchaseMethod() == "kInGameCurrency");
    }
    if (m_unlockButton) m_unlockButton->setVisible(locked);
    if (m_unlockAnimation) m_unlockAnimation->setVisible(locked);

    // A suggestion ends once its character is unlocked, whichever way.
    if (m_suggestedIndex >= 0 && CharacterPurchase::isUnlocked(m_suggestedIndex)) m_suggestedIndex = -1;
    if (m_suggestionButton) {
        m_suggestionButton->setVisible(m_suggestedIndex >= 0);
        if (m_suggestedIndex >= 0) {
            m_suggestionPhase += dt * 3;
            // The scale pulses by ±5% around the stored base scale.
            const float pulse = 1 + std::sin(m_suggestionPhase) / 20;
            m_suggestionButton->setScaleX(m_suggestionScale.x * pulse);
            m_suggestionButton->setScaleY(m_suggestionScale.y * pulse);
        }
    }

    // The selector's position follows the model's curve for the current animation state.
    setPosition(m_model->positionAt(m_animationTime, static_cast<unsigned int>(m_animationState)));
}
