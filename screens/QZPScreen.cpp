/*
 * Builds a screen layer from the screen model with a given key and runs it. Each child model is
 * turned into a node by a builder looked up by the child's class name. The node is recorded with
 * its model in `m_objects`, which later drives animation state, rewinds, focus and removal.
 * Buttons sit in menus tagged `kMenuTag` under the root node, and `buttons()` and the
 * action-binding methods find them there. The screen clock moves the screen through open, idle and
 * close states, and an action can wait for the close animation to finish. Ads, music, overlays,
 * purchases and scene replacement are handled on top of that tree.
 */
#include "screens/QZPScreen.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCMenuItem.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "model/catalogue/QZModelScreen.h"
#include "screens/HighlightPicker.h"
#include "screens/NodeChildren.h"
#include "screens/ScreenModelAccess.h"
#include "screens/QZPObjectButton.h"
#include "screens/ui/QZPObjectCharacterSelector.h"
#include "screens/ui/QZPObjectEventObserver.h"
#include "screens/ui/QZPObjectImage.h"
#include "screens/ui/QZPObjectLoadingBar.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectLoadingBar.h"
#include "objects/QZPObjectText.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/input/CCTouchDispatcher.h"
#include "services/QZAdController.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "services/QZPlatformServices.h"
#include "services/QZPurchaseBridge.h"
#include "services/QZSoundController.h"
#include "model/catalogue/QZModelAssetPowerup.h"
#include "model/catalogue/QZModelObjectButtonPowerup.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelObjectUnlocker.h"
#include "model/catalogue/QZModelSound.h"
#include "model/catalogue/QZModelSpriteContainer.h"
#include "model/framework/QZModelController.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScenePresenter.h"
#include "screens/QZPShopButtons.h"

#include <map>

using engine::CCNode;

namespace {

// A scene on show stays drawn until the next one shows, but from the change
// on it takes input as little as when it went at once: its layers and its
// touch controls (the character selector, a joystick, a swipe area) hear no
// more touches and its buttons let go of what holds them without acting, so
// a key or the mouse let go meanwhile does nothing there.
void leaveForInput(engine::CCNode* node)
{
    // A layer only stops its touches. Only a node that is not a layer but is a touch delegate is
    // taken off the dispatcher and sent a cancel, so a held control ends its gesture.
    if (auto* layer = dynamic_cast<engine::CCLayer*>(node)) layer->stopTouches();
    else if (auto* control = dynamic_cast<engine::CCTouchDelegate*>(node)) {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(control);
        control->ccTouchCancelled(nullptr, nullptr); // a held joystick ends its push
    }
    // Checked for every node, whichever branch above ran, so a button inside a layer still lets
    // go.
    if (auto* button = dynamic_cast<QZPObjectButton*>(node)) button->letGo();
    // Recurses over the whole subtree, so every nested layer, control and button of the scene is
    // reached.
    for (engine::CCNode* child : NodeChildren::list(node)) leaveForInput(child);
}

// Maps a model class name to the builder that makes its node. Builders return null when the model
// is not of the expected type, and the screen then records nothing.
std::map<std::string, QZPScreen::ObjectBuilder> defaultBuilders()
{
    std::map<std::string, QZPScreen::ObjectBuilder> table;
    table["QZModelObjectImage"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        auto* image = dynamic_cast<QZModelObjectImage*>(model);
        return image ? QZPObjectImage::create(image, 1.0f, true) : nullptr;
    };
    table["QZModelObjectEventObserver"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        auto* observer = dynamic_cast<QZModelObjectEventObserver*>(model);
        return observer ? QZPObjectEventObserver::create(observer) : nullptr;
    };
    table["QZModelObjectLoadingBar"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        auto* bar = dynamic_cast<QZModelObjectLoadingBar*>(model);
        return bar ? QZPObjectLoadingBar::create(bar) : nullptr;
    };
    // Buttons are the only builders here that parent their node themselves. Each item gets its own
    // menu at the origin, tagged `kMenuTag` so `buttons()` finds it. The menu carries the model's
    // z depth, which `hilightDefaultButton` later reads back.
    const QZPScreen::ObjectBuilder button = [](QZModel* model, QZPScreen* screen) -> CCNode* {
        auto* buttonModel = dynamic_cast<QZModelObjectButton*>(model);
        if (!buttonModel) return nullptr;
        QZPObjectButton* item = createButtonForModel(buttonModel, screen);
        // No runtime class, or a purchase button not due this visit: no menu is made and no object
        // is recorded.
        if (!item) return nullptr;
        engine::CCMenu* menu = engine::CCMenu::createWithBlockTouch(buttonModel->blockTouch());
        menu->setAnchorPoint(engine::CCPoint(0, 0));
        menu->setPosition(engine::CCPoint(0, 0));
        menu->setTag(QZPScreen::kMenuTag);
        menu->addChild(item);
        screen->rootNode()->addChild(menu, buttonModel->zDepth());
        return item;
    };
    // All ten button model classes share the same builder. Which runtime class each gets is
    // decided by `createButtonForModel`.
    for (const char* name :
         {"QZModelObjectButton", "QZModelObjectButtonPowerup", "QZModelObjectButtonPurchase", "QZModelObjectButtonUrl",
          "QZModelObjectButtonControl", "QZModelObjectButtonFacebook", "QZModelObjectButtonSwitch",
          "QZModelObjectButtonSoundControl", "QZModelObjectButtonCharacterUnlock", "QZModelObjectLockButton"})
        table[name] = button;
    // No node: the unlocker acts each time its screen is built.
    table["QZModelObjectUnlocker"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        // Returns null, so the unlocker never enters `m_objects`. Only its side effects on the
        // model remain.
        if (auto* unlocker = dynamic_cast<QZModelObjectUnlocker*>(model)) {
            unlocker->applyButtonUnlock();
            unlocker->applyCharacterUnlock();
        }
        return nullptr;
    };
    return table;
}

// A single table shared by all screens, filled with the defaults on first use. `setObjectBuilder`
// changes it for every screen built afterwards.
std::map<std::string, QZPScreen::ObjectBuilder>& builders()
{
    static std::map<std::string, QZPScreen::ObjectBuilder> table = defaultBuilders();
    return table;
}

// Plays a screen model's music; false when it has none.
bool playScreenMusic(const QZModel* model)
{
    const auto* screenModel = dynamic_cast<const QZModelScreen*>(model);
    auto* sound = screenModel ? dynamic_cast<QZModelSound*>(screenModel->music()) : nullptr;
    if (!sound) return false;
    // The sound is stopped before it plays, and loops only when the screen model asks for it.
    sound->stop(-1);
    sound->playMusic(screenModel->loopMusic());
    return true;
}

// The button classes whose animation starts over with the screen's; switch,
// lock and character-unlock buttons keep their own time.
bool rewindsWithScreen(const QZModel* model)
{
    // An exact string match on the model's class name. The seven listed classes get their time
    // reset on each rewind; any other class keeps its running time.
    static const char* const kClasses[] = {"QZModelObjectButton",        "QZModelObjectButtonPowerup",
                                           "QZModelObjectButtonPurchase", "QZModelObjectButtonUrl",
                                           "QZModelObjectButtonControl",  "QZModelObjectButtonFacebook",
                                           "QZModelObjectButtonSoundControl"};
    for (const char* name : kClasses)
        if (model->classNameRef() == name) return true;
    return false;
}

const QZModelScreen* mainMenuModel()
{
    // Returns the first model of class `QZModelScreen` whose key matches, in the controller's
    // order, or null if there is none.
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelScreen")) {
        const auto* screenModel = dynamic_cast<const QZModelScreen*>(model);
        if (screenModel && screenModel->key() == "QZPScreenMainMenu") return screenModel;
    }
    return nullptr;
}

} // namespace

QZPScreen::QZPScreen()
{
    // The root node starts with the single reference from `new`. The screen holds it alone until
    // `createObjectsFromModel` adds it as a child.
    m_rootNode = new CCNode();
    m_rootNode->init();
    // The sound controller gets the nested `SoundScreen` view, which calls back into this screen
    // for mute buttons and music.
    m_soundController = new QZSoundController(&m_soundScreen);
}

QZPScreen::~QZPScreen()
{
    CC_SAFE_RELEASE_NULL(m_model);
    // Touch controls among the objects leave the dispatcher with their screen.
    engine::CCDirector* director = engine::CCDirector::existingDirector();
    if (engine::CCTouchDispatcher* touches = director ? director->getTouchDispatcher() : nullptr) {
        for (CCNode* child : NodeChildren::list(m_rootNode))
            if (auto* delegate = dynamic_cast<engine::CCTouchDelegate*>(child)) touches->removeDelegate(delegate);
    }
    // Until it joined the screen the root node is this screen's alone.
    if (!m_rootAdded) CC_SAFE_RELEASE_NULL(m_rootNode);
    // Released here, since the constructor made it with one reference.
    CC_SAFE_RELEASE_NULL(m_soundController);
    // Only a screen that asked for a purchase left a completion with the services.
    if (m_purchasingButton) {
        QZPurchaseBridge::shared()->clearCallback(this);
        QZAdController::shared()->clearRewardedVideoCallback(this);
    }
    m_pendingAction.clear();
    m_objects.clear();
}

void QZPScreen::setObjectBuilder(const std::string& className, ObjectBuilder builder)
{
    builders()[className] = std::move(builder);
}

QZModel* QZPScreen::screenModelForKey(const std::string& key)
{
    return ScreenModelAccess::screenForKey(key);
}

bool QZPScreen::createObjectsFromModel(const std::string& key)
{
    // Sounds that failed get one more try on each new screen (a file put
    // back plays again), never one a frame.
    engine::AudioEngine::retryFailed();
    // Clears any pending reshow left by an interstitial, so a rebuilt screen does not hide or
    // reveal its root on an old timer.
    m_hideCountdown = 0;
    m_reshow = 0;
    // Swaps the retained model, releasing the previous one.
    engine::assignRetained(m_model, screenModelForKey(key));
    // Frames are set even when the model is missing or empty, so the clock always matches the
    // current model.
    m_clock.setFrames(ScreenModelAccess::framesOf(m_model));

    auto* screenModel = dynamic_cast<QZModelScreen*>(m_model);
    // Returns before the root is added, so `m_rootAdded` stays false and the destructor releases
    // the root itself.
    if (!screenModel || screenModel->childCount() == 0) return false;

    addChild(m_rootNode, kRootZOrder);
    // `addChild` retained the root, so dropping the constructor's reference leaves the layer as
    // its only owner. `m_rootAdded` keeps the destructor from releasing it a second time.
    m_rootNode->release();
    m_rootAdded = true;

    // A copy: building an object may touch the model's list.
    const std::vector<QZModel*> children = screenModel->screenChildren();
    for (QZModel* child : children) buildObject(child);
    // Set only after every object exists, so the opening state and the rewind reach all of them.
    setAnimationState(ScreenClock::kOpening);
    return true;
}

void QZPScreen::buildObject(QZModel* child)
{
    const auto* object = dynamic_cast<QZModelObject*>(child);
    // A node built and dropped at once loads the image's textures and frames.
    // Its frame animation goes with it: the action manager would otherwise
    // keep the unused node for the rest of the run.
    if (auto* image = object ? dynamic_cast<QZModelSpriteContainer*>(object->image()) : nullptr)
        if (const engine::RefPtr<engine::CCSprite> preload = image->createNode(1.0f, true)) preload->cleanup();

    // A class with no builder, or with an empty one, adds no node.
    const auto builder = builders().find(child->className());
    if (builder == builders().end() || !builder->second) return;
    CCNode* node = builder->second(child, this);
    if (!node) return;
    // Builders that place their node themselves (buttons in their menus) leave it parented.
    if (!node->getParent()) m_rootNode->addChild(node, object ? object->zDepth() : 0);
    // Recorded in model order. This order fixes the order of `menuItems` and of the focus moves.
    m_objects.emplace_back(child, node);
    // A label lays out its text once it sits on the screen.
    if (child->classNameRef() == "QZModelObjectLabel") node->update(0);
}

bool QZPScreen::init()
{
    if (!engine::CCLayer::init()) return false;
    // Only buttons already built are bound. `createObjectsFromModel` has to run before `init` for
    // the generic handler to reach them.
    for (QZPObjectButton* button : buttons()) {
        const std::string& cls = button->model()->classNameRef();
        // Power-up and purchase buttons keep the handler `createButtonForModel` gave them.
        if (cls == "QZModelObjectButtonPowerup" || cls == "QZModelObjectButtonPurchase") continue;
        button->setTarget(this, menu_selector(QZPScreen::buttonPressed));
    }
    // Runs after the generic binding, so buttons with these action keys end up on the specific
    // handler instead.
    bindAction("kRestorePurchasesButton", this, menu_selector(QZPScreen::restorePurchasesAction));
    bindAction("kGameServices", this, menu_selector(QZPScreen::gameServicesAction));
    m_soundController->bindButtons();
    return true;
}

std::vector<QZPObjectButton*> QZPScreen::buttons() const
{
    std::vector<QZPObjectButton*> found;
    if (!m_rootNode->getChildren()) return found;
    // Looks only one level down: direct children of the root tagged `kMenuTag`, then their items.
    // Buttons without a model are left out.
    for (engine::CCObject* child : *m_rootNode->getChildren()) {
        auto* menu = static_cast<CCNode*>(child);
        if (menu->getTag() != kMenuTag || !menu->getChildren()) continue;
        for (engine::CCObject* item : *menu->getChildren()) {
            auto* button = dynamic_cast<QZPObjectButton*>(item);
            if (button && button->model()) found.push_back(button);
        }
    }
    return found;
}

void QZPScreen::bindAction(const std::string& actionKey, engine::CCObject* target, engine::SEL_MenuHandler selector)
{
    for (QZPObjectButton* button : buttons())
        if (button->model()->action() == actionKey) button->setTarget(target, selector);
}

void QZPScreen::bindPressRelease(const std::string& actionKey, engine::CCObject* listener,
                                 void (engine::CCObject::*press)(engine::CCObject*),
                                 void (engine::CCObject::*release)(engine::CCObject*))
{
    for (QZPObjectButton* button : buttonsForAction(actionKey)) button->setPressReleaseCallbacks(listener, press, release);
}

QZPObjectButton* QZPScreen::buttonForAction(const std::string& actionKey) const
{
    // The first match in root-child order, or null.
    for (QZPObjectButton* button : buttons())
        if (button->model()->action() == actionKey) return button;
    return nullptr;
}

std::vector<QZPObjectButton*> QZPScreen::buttonsForAction(const std::string& actionKey) const
{
    std::vector<QZPObjectButton*> found;
    for (QZPObjectButton* button : buttons())
        if (button->model()->action() == actionKey) found.push_back(button);
    return found;
}

std::vector<QZPMuteButton*> QZPScreen::SoundScreen::buttonsForAction(const std::string& actionKey)
{
    std::vector<QZPMuteButton*> found;
    // Each `QZPObjectButton` is a `QZPMuteButton`, so the list converts item by item.
    for (QZPObjectButton* button : m_screen.buttonsForAction(actionKey)) found.push_back(button);
    return found;
}

void QZPScreen::setButtonsEnabled(bool enabled)
{
    // Later-built buttons are not touched, but the stored flag stays readable.
    m_buttonsEnabled = enabled;
    for (QZPObjectButton* button : buttons()) button->setEnabled(enabled);
}

void QZPScreen::buttonPressed(engine::CCObject* sender)
{
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    // The button's user object is its model. A sender without a node or model is ignored.
    auto* model = button ? dynamic_cast<QZModelObjectButton*>(button->getUserObject()) : nullptr;
    if (!model) return;
    // The model stays referenced until the deferred action runs, even if the screen lets go of it
    // meanwhile.
    engine::RefPtr<engine::CCObject> keepModel(model);
    runAfterCloseAnimation([this, keepModel] { goToButtonTarget(static_cast<QZModelObjectButton*>(keepModel.get())); });
}

void QZPScreen::update(float dt)
{
    // `advance` gives the next state, or a negative value when the state stays the same.
    const int next = m_clock.advance(dt);
    if (next >= 0) setAnimationState(next);

    if (m_model) {
        // Iterates over a copy, so an object that removes itself or another object during its
        // update does not disturb the loop.
        const auto objects = m_objects; // an update may remove objects
        for (const auto& entry : objects) entry.second->update(dt);
    }

    // While the interstitial countdown runs, the reshow waits. For example, 0.5 s at 60 frames a
    // second is about 30 updates, and the root shows again on the first update after the countdown
    // reaches zero.
    if (m_hideCountdown > 0) {
        m_hideCountdown -= dt;
        return;
    }
    if (m_reshow != 0) {
        m_reshow = 0;
        m_rootNode->setVisible(true);
    }
}

void QZPScreen::setAnimationState(int state)
{
    m_clock.setState(state);
    // The type checks are independent, so one node can match more than one kind.
    for (const auto& entry : m_objects) {
        if (auto* image = dynamic_cast<QZPObjectImage*>(entry.second)) image->setAnimationState(state);
        if (auto* button = dynamic_cast<QZPObjectButton*>(entry.second)) {
            button->setAnimationState(static_cast<unsigned int>(state));
            // An immediate zero-time update applies the new state on this frame instead of the
            // next.
            button->update(0);
        }
        if (auto* text = dynamic_cast<QZPObjectText*>(entry.second)) {
            text->setAnimationState(state);
            text->update(0);
        }
        if (auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(entry.second)) selector->setAnimationState(state);
    }
    // Every state change also restarts the clock and the object animations.
    rewindAnimations();
}

void QZPScreen::rewindAnimations()
{
    m_clock.rewind();
    for (const auto& entry : m_objects) {
        if (auto* image = dynamic_cast<QZPObjectImage*>(entry.second)) {
            image->restart();
            image->update(0);
        }
        auto* button = dynamic_cast<QZPObjectButton*>(entry.second);
        if (button && rewindsWithScreen(entry.first)) button->resetAnimationTime();
        // Applies to any `QZPObject`, including the buttons and images handled above.
        if (auto* object = dynamic_cast<QZPObject*>(entry.second)) object->restart();
    }
}

void QZPScreen::runAfterCloseAnimation(std::function<void()> action)
{
    // A zero or negative close delay means the screen has no close frames, and the action runs
    // synchronously.
    const float delay = m_clock.closeDelay();
    if (delay <= 0) {
        // Keep this screen alive while the action may close or replace it.
        engine::RefPtr<engine::CCObject> keep(this);
        if (action) action();
        return;
    }
    m_pendingAction.set(std::move(action));
    // Scheduled before the closing state is set. `setAnimationState` rewinds the clock, but the
    // delay has already been read.
    scheduleOnce(schedule_selector(QZPScreen::afterCloseAnimation), delay);
    setAnimationState(ScreenClock::kClosing);
}

void QZPScreen::afterCloseAnimation(float)
{
    // Keeps the screen alive while the action closes or replaces it.
    engine::RefPtr<engine::CCObject> keep(this);
    m_pendingAction.run();
}

void QZPScreen::stopBackgroundMusic()
{
    engine::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

bool QZPScreen::playOwnMusic()
{
    return playScreenMusic(m_model);
}

void QZPScreen::playBackgroundMusic()
{
    // Falls back only when this screen lies on a game field: the field's music first, then the
    // main menu's. Any other screen without music plays nothing.
    if (playScreenMusic(m_model)) return;
    const QZPScreen* field = parentGameField();
    if (!field) return;
    if (!playScreenMusic(field->model())) playScreenMusic(mainMenuModel());
}

void QZPScreen::onEnter()
{
    engine::CCLayer::onEnter();
    showAds();
}

void QZPScreen::showAds()
{
    auto* screenModel = dynamic_cast<QZModelScreen*>(m_model);
    if (!screenModel || QZPSettingsController::shared()->isAdsRemoved()) return;
    const std::string banner = screenModel->adBanner();
    const std::string interstitial = screenModel->adInterstitial();
    debugLog("[%s] banner: %s interstitial: %s", screenModel->key().c_str(), banner.c_str(), interstitial.c_str());

    QZAdController* ads = QZAdController::shared();
    // The counters live on the shared screen model, so they count visits over the whole run. With
    // a frequency of 3, visits one and two only count, and visit three resets the counter to 0 and
    // shows the banner.
    screenModel->setBannerCounter(screenModel->bannerCounter() + 1);
    if (screenModel->bannerCounter() >= screenModel->adBannerFrequency()) {
        screenModel->setBannerCounter(0);
        ads->showBanner(banner);
    }
    // A skipped visit consumes the flag without advancing the interstitial counter.
    if (m_skipNextInterstitial) {
        m_skipNextInterstitial = false;
        return;
    }
    screenModel->setInterstitialCounter(screenModel->interstitialCounter() + 1);
    if (screenModel->interstitialCounter() < screenModel->adInterstitialFrequency()) return;
    // With `"kNoAds"` the objects stay visible, but the counter still resets and the interstitial
    // call is still made.
    if (interstitial != "kNoAds") {
        // The interstitial covers the screen: the objects come back after it.
        m_rootNode->setVisible(false);
        m_hideCountdown = 0.5f;
        m_reshow = 1;
    }
    screenModel->setInterstitialCounter(0);
    ads->showInterstitial(interstitial);
}

void QZPScreen::hideAds()
{
    debugLog("[%s] hide ads", ScreenModelAccess::keyOf(m_model).c_str());
    QZAdController::shared()->hideBanner();
    QZAdController::shared()->hideInterstitial();
}

void QZPScreen::hideAdsAndMusic()
{
    stopBackgroundMusic();
    hideAds();
}

void QZPScreen::removeAds()
{
    hideAds();
    // Walks only direct children of the root: menus have their remove-ads items hidden, and any
    // screen found there is handled recursively.
    for (CCNode* child : NodeChildren::list(m_rootNode)) {
        if (child->getTag() == kMenuTag) {
            for (CCNode* item : NodeChildren::list(child)) {
                const auto* purchase = dynamic_cast<QZModelObjectButtonPurchase*>(item->getUserObject());
                // Hidden rather than removed, so the item stays in its menu and in `m_objects`.
                if (purchase && purchase->type() == "kPurchaseRemoveAds") item->setVisible(false);
            }
        } else if (auto* screen = dynamic_cast<QZPScreen*>(child)) {
            screen->removeAds();
        }
    }
}

bool QZPScreen::wantsBanner() const
{
    const auto* screenModel = dynamic_cast<const QZModelScreen*>(m_model);
    return screenModel && screenModel->shouldShowBanner();
}

QZPScreen* QZPScreen::parentGameField() const
{
    auto* parent = dynamic_cast<QZPScreen*>(getParent());
    return parent && parent->isGameField() ? parent : nullptr;
}

void QZPScreen::addOverlay(QZPScreen* overlay)
{
    if (!overlay) return;
    // The banner is hidden only when the overlay does not want one.
    if (!overlay->wantsBanner()) hideAds();
    m_rootNode->setVisible(false);
    // The overlay goes on the layer, not on the root, so it stays visible while this screen's own
    // objects are hidden.
    addChild(overlay, overlay->getZOrder());
}

void QZPScreen::close()
{
    // Leaving the parent may drop the last reference, and the steps after that still use this
    // screen.
    engine::RefPtr<engine::CCObject> keep(this);
    stopBackgroundMusic();
    hideAds();
    // Either the game field resumes, or the screen below gets its content and ads back, never
    // both.
    if (QZPScreen* field = parentGameField()) {
        field->resume();
    } else if (auto* below = dynamic_cast<QZPScreen*>(getParent())) {
        below->setContentVisible(true);
        below->showAds();
    }
    removeFromParentAndCleanup(true);
}

void QZPScreen::givePowerup(QZModel* powerup, bool)
{
    const auto* asset = dynamic_cast<QZModelAssetPowerup*>(powerup);
    // Only coin power-ups reward anything here. The second argument is ignored.
    if (!asset || asset->powerupType() != "kPowerupCoin") return;
    const auto reward = [asset](QZPScoreRecord& record) {
        record.coins.add(asset->rewardCoins());
        record.points.add(asset->rewardPoints());
    };
    reward(scoreRecordFor(""));
    // The same coins and points are added a second time, to the current record, while a game field
    // runs.
    if (QZPScreenNavigator::shared()->currentGameField()) reward(currentScoreRecord());
    QZPSettingsController::shared()->save();
}

void QZPScreen::powerupButtonPressed(engine::CCObject* sender)
{
    auto* handle = dynamic_cast<QZPPowerupButtonHandle*>(sender);
    auto* button = dynamic_cast<QZPObjectButton*>(sender);
    // The sender must be both a power-up handle and a button, or nothing happens.
    if (!handle || !button) return;
    engine::RefPtr<engine::CCObject> keep(button);
    const auto* model = dynamic_cast<QZModelObjectButtonPowerup*>(button->model());
    QZPScreen* running = runningScreen();
    if (model && running && running->isGameField()) {
        QZModelAssetPowerup* asset = handle->powerupAsset();
        QZPSettingsController* progress = QZPSettingsController::shared();
        if (model->unlimitedUse()) {
            running->givePowerup(asset, model->isAboveCharacter());
        } else if (const int amount = progress->inventoryAmount(asset); amount > 0) {
            running->givePowerup(asset, model->isAboveCharacter());
            progress->setInventoryAmount(asset, amount - 1);
        }
    }
    // The refill is registered on every valid press, even when no game field runs or the stock was
    // empty.
    handle->registerRefill();
}

void QZPScreen::purchaseButtonPressed(engine::CCObject* sender)
{
    auto* handle = dynamic_cast<QZPPurchaseButtonHandle*>(sender);
    auto* button = dynamic_cast<QZPObjectButton*>(sender);
    auto* model = button ? dynamic_cast<QZModelObjectButtonPurchase*>(button->model()) : nullptr;
    if (!handle || !model) return;
    engine::RefPtr<engine::CCObject> keep(button);
    if (model->isInAppPurchase()) {
        const std::string product = model->storeIdentifier();
        if (!product.empty()) {
            // Retained so the completion callback can reach the button later. A non-null value
            // also tells the destructor to clear the service callbacks.
            m_purchasingButton = button;
            QZPurchaseBridge::shared()->setCallback(this, static_cast<QZPurchaseCallback>(&QZPScreen::purchaseFinished));
            QZPurchaseBridge::shared()->purchase(product);
        }
    } else if (model->isRewardedVideo()) {
        m_purchasingButton = button;
        QZAdController::shared()->setRewardedVideoCallback(
            this, static_cast<QZRewardedVideoCallback>(&QZPScreen::rewardedVideoFinished));
        QZAdController::shared()->showRewardedVideo();
    } else {
        handle->buy();
    }
    // A button with an interval hides as soon as it is pressed, whatever the purchase's outcome.
    if (model->interval() != 0) {
        model->hideUntilNextVisit();
        button->setVisible(false);
    }
}

void QZPScreen::purchaseFinished(const std::string& productId)
{
    // With no purchasing button, the cast of the null pointer yields null and nothing happens.
    if (auto* handle = dynamic_cast<QZPPurchaseButtonHandle*>(m_purchasingButton.get())) handle->purchaseCompleted(productId);
}

void QZPScreen::rewardedVideoFinished()
{
    if (auto* handle = dynamic_cast<QZPPurchaseButtonHandle*>(m_purchasingButton.get())) handle->buy();
}

void QZPScreen::restorePurchasesAction(engine::CCObject*)
{
    QZPurchaseBridge::shared();
}

void QZPScreen::gameServicesAction(engine::CCObject*)
{
    QZPlatformServices::shared();
}

std::vector<CCNode*> QZPScreen::menuItems() const
{
    std::vector<CCNode*> items;
    // In object-map order, which is model order.
    for (const auto& entry : m_objects)
        if (dynamic_cast<engine::CCMenuItem*>(entry.second)) items.push_back(entry.second);
    return items;
}

void QZPScreen::pressHighlightedButton()
{
    debugLog("press hilight button");
    for (CCNode* node : menuItems()) {
        auto* item = static_cast<engine::CCMenuItem*>(node);
        // Only the first selected item is activated.
        if (!item->isSelected()) continue;
        debugLog("button activated");
        // Activating may close or replace the screen, so the screen is kept alive until the call
        // returns.
        engine::RefPtr<engine::CCObject> keep(this);
        item->activate();
        return;
    }
}

void QZPScreen::highlightButton(int direction)
{
    debugLog("hlight button: %d", direction);
    const std::vector<CCNode*> items = menuItems();
    std::vector<HighlightPicker::Item> positions;
    for (CCNode* node : items)
        positions.push_back({node->getPositionX(), node->getPositionY(),
                             static_cast<engine::CCMenuItem*>(node)->isSelected()});
    // The picker returns changes as indexes into the list built above, and both lists follow
    // `items` order.
    for (const HighlightPicker::Change& change : HighlightPicker::move(positions, direction)) {
        auto* item = static_cast<engine::CCMenuItem*>(items[static_cast<std::size_t>(change.index)]);
        if (change.select)
            item->selected();
        else
            item->unselected();
    }
}

void QZPScreen::hilightDefaultButton()
{
    debugLog("QZPScreenUi -  hilightDefaultButton");
    std::vector<float> depths;
    std::vector<engine::CCMenuItem*> items;
    for (const auto& entry : m_objects) {
        auto* item = dynamic_cast<engine::CCMenuItem*>(entry.second);
        if (!item) continue;
        items.push_back(item);
        // The button's menu carries the model's z depth.
        CCNode* menu = item->getParent();
        // The z order of the item's menu stands for the model's z depth, or 0 when the item has no
        // parent.
        depths.push_back(menu ? static_cast<float>(menu->getZOrder()) : 0.0f);
    }
    const int index = HighlightPicker::defaultItem(depths);
    // A negative index means no item was picked.
    if (index >= 0) items[static_cast<std::size_t>(index)]->selected();
}

void QZPScreen::setContentVisible(bool visible)
{
    m_rootNode->setVisible(visible);
}

void QZPScreen::hideObjects()
{
    for (CCNode* child : NodeChildren::list(m_rootNode)) child->setVisible(false);
}

void QZPScreen::removeFromParentAndCleanup(bool cleanup)
{
    // The objects are hidden before leaving, so nothing stays drawn while the node is still
    // referenced elsewhere.
    hideObjects();
    engine::CCLayer::removeFromParentAndCleanup(cleanup);
}

void QZPScreen::removeObjectForModel(QZModel* model)
{
    if (!model) return;
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        // Matches by model id and removes only the first entry with that id.
        if (it->first->id() != model->id()) continue;
        // Holds the node after the map drops its entry, until it has left its parent.
        engine::RefPtr<CCNode> node(it->second);
        m_objects.erase(it);
        node->removeFromParent();
        return;
    }
}

void QZPScreen::replaceScene(engine::CCScene* scene)
{
    if (!scene) return;
    // A game field stops at once (it stays drawn): the scene built for the
    // move has taken the input hub and the field services. A UI screen plays
    // on until the new scene shows.
    if (isGameField()) unscheduleAllSelectors();
    // Input stops for the whole running scene, not just this screen.
    if (engine::CCScene* shown = engine::CCDirector::sharedDirector()->getRunningScene()) leaveForInput(shown);
    // The callback holds a reference, so this screen lives until the new scene shows.
    const engine::RefPtr<QZPScreen> self(this);
    ScenePresenter::present(scene, [self, scene] {
        self->unscheduleAllSelectors();
        self->hideObjects();
        // The new scene's screen is expected at tag 0. The ads stay when it is missing or wants a
        // banner.
        const auto* next = dynamic_cast<QZPScreen*>(scene->getChildByTag(0));
        if (next && !next->wantsBanner()) self->hideAds();
    });
}

QZPScreen* QZPScreen::runningScreen()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren() || scene->getChildrenCount() == 0) return nullptr;
    // Looks only at the scene's first child.
    return dynamic_cast<QZPScreen*>(scene->getChildren()->objectAtIndex(0));
}

QZPScreen* QZPScreen::topScreen()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren()) return nullptr;
    QZPScreen* found = nullptr;
    for (engine::CCObject* child : *scene->getChildren()) {
        if ((found = dynamic_cast<QZPScreen*>(child))) break;
    }
    // Descends through the first screen child at each level and stops where a screen has none.
    while (found && found->getChildren()) {
        QZPScreen* deeper = nullptr;
        for (engine::CCObject* child : *found->getChildren()) {
            if ((deeper = dynamic_cast<QZPScreen*>(child))) break;
        }
        if (!deeper) break;
        found = deeper;
    }
    return found;
}
