/*
 * Builds a UI screen from the navigator's current UI key and binds its named buttons to handlers.
 * Presses turn into navigation, game-field control, input-hub actions, progress resets, character
 * purchases and window-mode switches. Navigation goes through the shared QZPScreenNavigator
 * (pushUi, changeScene, popUi, jumpTo), and then replaceScene with the navigator's current scene.
 * Several handlers defer their work with runAfterCloseAnimation and hold the sender in a RefPtr
 * until the deferred call runs. A splash screen adds a cover-scaled sprite, runs the installed
 * loading step from its draws through a counter, and lets the picture go in onExit.
 */
#include "screens/ui/QZPScreenUi.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"
#include "engine/window/CCEGLView.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputController.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "services/QZPlatformServices.h"
#include "engine/base/CLocale.h"
#include "engine/base/Random.h"
#include "model/catalogue/QZModelAssetCharacter.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/framework/QZModelController.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "screens/QZPGameField.h"
#include "screens/QZPObjectButton.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/ScreenModelAccess.h"
#include "screens/NodeChildren.h"
#include "screens/controls/QZPObjectAccelerometer.h"
#include "screens/ui/QZPObjectCharacterSelector.h"
#include "screens/ui/SplashGeometry.h"

namespace {

// A function-local static that stays empty until setLoadingStep installs something. draw skips the
// call while it is empty.
std::function<void()>& loadingStep()
{
    static std::function<void()> step;
    return step;
}

// The character buttons' action keys and the input actions they hold.
constexpr struct {
    // Matched by string equality against the button model's action().
    const char* actionKey;
    int action;
} kCharacterButtons[] = {
    {"kCharacterMoveUpButton", kCharacterMoveUpButton},
    {"kCharacterMoveDownButton", kCharacterMoveDownButton},
    {"kCharacterMoveRightButton", kCharacterMoveRightButton},
    {"kCharacterMoveLeftButton", kCharacterMoveLeftButton},
    {"kCharacterJumpButton", kCharacterJumpButton},
    {"kCharacterRotateLeftButton", kCharacterRotateLeftButton},
    {"kCharacterRotateRightButton", kCharacterRotateRightButton},
    {"kCharacterShootButton", kCharacterShootButton},
    {"kMotorSpinCWButton", kMotorSpinCWButton},
    {"kMotorSpinCCWButton", kMotorSpinCCWButton},
};

// The input action of a character button; 0 for any other sender.
int characterActionOf(engine::CCObject* sender)
{
    // A non-button sender, a button without a model, or an action missing from the table all give
    // 0. The press and release handlers then do nothing.
    auto* button = dynamic_cast<QZPObjectButton*>(sender);
    if (!button || !button->model()) return 0;
    const std::string action = button->model()->action();
    for (const auto& entry : kCharacterButtons)
        if (action == entry.actionKey) return entry.action;
    return 0;
}

// The store indexes of the locked characters whose price the global coins
// total covers, with their prices.
std::vector<std::pair<unsigned int, float>> affordableLockedCharacters()
{
    std::vector<std::pair<unsigned int, float>> found;
    // Coins are read from scoreRecordFor with an empty name, the same record unlockRandomCharacter
    // charges.
    const float coins = static_cast<float>(scoreRecordFor("").coins.total);
    QZPSettingsController* progress = QZPSettingsController::shared();
    const std::vector<QZModel*> characters = QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter");
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto* character = dynamic_cast<QZModelAssetCharacter*>(characters[i]);
        if (!character) continue;
        // The index is the entry's position in the modelsOfClass list. Entries that fail the cast
        // are skipped but still use up an index, so indexes match list positions.
        const auto index = static_cast<unsigned int>(i);
        // The price is compared as a float against the coins. For example, a price of 120
        // qualifies with 150 coins but not with 100.
        if (!progress->isCharacterUnlocked(index) && character->price() <= coins)
            found.emplace_back(index, character->price());
    }
    return found;
}

} // namespace

void QZPScreenUi::setLoadingStep(std::function<void()> step)
{
    loadingStep() = std::move(step);
}

// True once a non-empty step has been installed.
bool QZPScreenUi::hasLoadingStep() { return static_cast<bool>(loadingStep()); }

QZPScreenUi* QZPScreenUi::create()
{
    auto* screen = new QZPScreenUi();
    // A failed init deletes the object directly, since it was never autoreleased.
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

QZPScreenUi::~QZPScreenUi()
{
    // The platform service keeps the target of the last alert.
    QZPlatformServices::shared()->clearAlertCallback(this);
}

engine::CCScene* QZPScreenUi::scene(bool withSplash)
{
    QZPScreenUi* screen = create();
    if (!screen) return nullptr;
    engine::CCScene* scene = engine::CCScene::create();
    // setLoadingSplash runs after create, so init always runs with the splash flag still false.
    scene->addChild(screen, 0, 0);
    screen->setLoadingSplash(withSplash);
    return scene;
}

bool QZPScreenUi::init()
{
    QZPObjectAccelerometer::shared()->setModel(nullptr); // tilt off until a screen asks for it
    // The screen's objects are made from the model at the navigator's current UI key before the
    // base class's init runs.
    createObjectsFromModel(QZPScreenNavigator::shared()->currentUiKey());
    if (!QZPScreen::init()) return false;
    // scheduleUpdate makes the engine call this screen's update every frame.
    scheduleUpdate();
    bindAction("kBackButton", this, menu_selector(QZPScreenUi::backButtonPressed));
    bindAction("kPauseButton", this, menu_selector(QZPScreenUi::pauseButtonPressed));
    bindAction("kRestartButton", this, menu_selector(QZPScreenUi::restartButtonPressed));
    bindAction("kRestartCheckpointButton", this, menu_selector(QZPScreenUi::restartCheckpointButtonPressed));
    bindAction("kBackToButton", this, menu_selector(QZPScreenUi::backToButtonPressed));
    bindAction("kResetButton", this, menu_selector(QZPScreenUi::resetAction));
    bindAction("kReviewButton", this, menu_selector(QZPScreen::gameServicesAction));
    bindAction("kShareButton", this, menu_selector(QZPScreenUi::shareAction));
    bindAction("kExitButton", this, menu_selector(QZPScreenUi::exitAction));
    bindAction("kFullscreen", this, menu_selector(QZPScreenUi::fullscreenAction));
    bindAction("kWindowed", this, menu_selector(QZPScreenUi::windowedAction));
    // The shared input hub hears the keypad and forwards it to the running screen.
    QZPInputController::shared();
    bindInputButtons();
    // Shows only the button that switches away from the saved window mode.
    showModeButtons(QZPSettingsController::shared()->isFullscreen());
    // The loading splash plays no music; any other screen starts its own when it shows.
    m_musicWhenShown = ScreenModelAccess::keyOf(model()) != gStartScreenKey;
    // The unlock button is bound and then hidden at once when no locked character is affordable.
    bindAction("kUnlockCharacter", this, menu_selector(QZPScreenUi::unlockRandomCharacter));
    refreshUnlockCharacterButton();
    return true;
}

std::string QZPScreenUi::gameOverTarget() const
{
    const auto* screenModel = dynamic_cast<QZModelScreen*>(model());
    if (!screenModel) return std::string();
    // The first match wins. The class-name check skips the cast for every other kind of child, and
    // an observer counts only when its event type is kGameOver.
    for (QZModel* child : screenModel->screenChildren()) {
        if (child->classNameRef() != "QZModelObjectEventObserver") continue;
        const auto* observer = dynamic_cast<QZModelObjectEventObserver*>(child);
        if (observer && observer->eventType() == "kGameOver") return observer->name();
    }
    return std::string();
}

void QZPScreenUi::reactivate()
{
    setContentVisible(true);
    rewindAnimations();
    playBackgroundMusic();
}

void QZPScreenUi::bindInputButtons()
{
    using Callback = QZPObjectButton::Callback;
    const char* const actionKey = "kInputControllerActionButton";
    // This loop only logs. The binding is the call below.
    for (QZPObjectButton* button : buttonsForAction(actionKey))
        debugLog("---------- register button with ID: %d", static_cast<int>(button->model()->id()));
    // One pair of handlers serves every button with this action, and each handler passes its
    // button on to the input hub as the sender.
    bindPressRelease(actionKey, this, static_cast<Callback>(&QZPScreenUi::actionButtonPressed),
                     static_cast<Callback>(&QZPScreenUi::actionButtonReleased));
    // Every character button shares one pair of handlers, which find the button's input action by
    // its action string.
    for (const auto& entry : kCharacterButtons)
        bindPressRelease(entry.actionKey, this, static_cast<Callback>(&QZPScreenUi::characterButtonPressed),
                         static_cast<Callback>(&QZPScreenUi::characterButtonReleased));
}

void QZPScreenUi::actionButtonPressed(engine::CCObject* button)
{
    QZPInputController::shared()->actionBegin(kInputControllerActionButton, button);
}

void QZPScreenUi::actionButtonReleased(engine::CCObject* button)
{
    // The release ends kInputControllerActionButtonReleased, not the code the press began.
    QZPInputController::shared()->actionEnd(kInputControllerActionButtonReleased, button);
}

void QZPScreenUi::characterButtonPressed(engine::CCObject* button)
{
    // The button goes in as the input source rather than as the sender.
    if (const int action = characterActionOf(button))
        QZPInputController::shared()->actionBegin(action, nullptr, QZPInputSource::control(button));
}

void QZPScreenUi::characterButtonReleased(engine::CCObject* button)
{
    if (const int action = characterActionOf(button))
        QZPInputController::shared()->actionEnd(action, nullptr, QZPInputSource::control(button));
}

void QZPScreenUi::setLoadingSplash(bool on)
{
    // Setting the same value again does nothing. Turning the splash off only clears the flag, and
    // the sprite stays until onExit.
    if (on == m_showsLoadingSplash) return;
    m_showsLoadingSplash = on;
    if (!on) return;

    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    engine::CCSprite* sprite = engine::CCSprite::create("Default.png");
    // If Default.png fails to load, the flag stays on, so draw still drives the loading steps with
    // no picture.
    if (!sprite) return;
    // Shown once: the picture goes with the splash instead of staying cached.
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey("Default.png");
    debugLog("scale X: %f Y: %f", view->getScaleX(), view->getScaleY());
    sprite->setPosition(SplashGeometry::position(director->getWinSize(), director->getContentOffset()));
    // The scale is chosen in frame pixels and divided by the view's x scale (see
    // SplashGeometry::coverScale).
    sprite->setScale(SplashGeometry::coverScale(view->getFrameSize(), sprite->getContentSize(), view->getScaleX()));
    addChild(sprite);
    m_splash = sprite;
}

void QZPScreenUi::onEnter()
{
    // Only the screen's own music, as when it is built: an overlay does not
    // start its game field's music over by showing.
    if (m_musicWhenShown) {
        // Cleared first, so later onEnter calls on this screen leave the music alone.
        m_musicWhenShown = false;
        playOwnMusic();
    }
    QZPScreen::onEnter();
}

void QZPScreenUi::onExit()
{
    // The next screen draws before this one is gone: without this, its
    // pictures would go to the GPU beside the splash's megabytes.
    if (m_splash) {
        m_splash->setVisible(false);
        // The texture cache dropped this picture when the splash was made, so clearing the
        // sprite's texture and releasing the sprite leave nothing here that holds it.
        m_splash->setTexture(nullptr);
        m_splash.reset();
    }
    QZPScreen::onExit();
}

void QZPScreenUi::draw()
{
    if (!m_showsLoadingSplash) return;
    // Each draw of a splash screen ticks the counter. A step runs only when the counter reports a
    // ready draw and a step is installed.
    if (m_splashCounter.draw() && loadingStep()) loadingStep()();
}

void QZPScreenUi::keyBackClicked()
{
    debugLog("[QZPScreenUi] keyBackClicked");
    // Deferred until the close animation ends, with no sender.
    runAfterCloseAnimation([this] { backAction(nullptr); });
}

void QZPScreenUi::backAction(engine::CCObject* sender)
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    if (QZPGameField* field = navigator->currentGameField()) {
        field->backButtonAction(sender);
        return;
    }
    // Checked before popUi because the pop changes the stack. The check tells a failed pop with
    // screens left apart from an empty stack.
    const bool somethingToPop = navigator->hasUiToPop();
    if (navigator->popUi()) {
        replaceScene(navigator->currentScene());
        return;
    }
    // A previous screen that could not be built keeps this one (the
    // navigator said why); only with nothing to go back to does back quit.
    if (somethingToPop) return;
    // Reached only with no game field and an empty UI stack. Progress is saved before the director
    // ends.
    QZPSettingsController::saveBeforeExit();
    engine::CCDirector::sharedDirector()->end();
}

void QZPScreenUi::goToScreen(const std::string& name, int sectionId, bool restartField, FieldPause pause,
                             bool scoreFlag)
{
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    if (navigator->pushUi(name, false)) {
        // With a game field, the scene stays and only the overlay refreshes. Keep leaves the pause
        // state alone, Pause pauses, and any other value resumes.
        if (QZPGameField* field = navigator->currentGameField()) {
            // The new UI becomes the field's overlay.
            if (pause != FieldPause::Keep) field->setPaused(pause == FieldPause::Pause);
            field->refreshOverlay();
            return;
        }
        engine::CCScene* next = navigator->currentScene();
        // A push that yields no scene changes nothing, and the destination section is not set.
        if (next) {
            navigator->setDestinationSectionId(sectionId);
            replaceScene(next);
        }
        return;
    }
    // Used only when the push failed. restartField restarts the new scene's field from its start
    // before that scene is shown.
    if (navigator->changeScene(name, true, scoreFlag)) {
        engine::CCScene* next = navigator->currentScene();
        if (!next) return;
        if (QZPGameField* field = navigator->currentGameField(); field && restartField) field->restartFromStart();
        navigator->setDestinationSectionId(sectionId);
        replaceScene(next);
    }
}

void QZPScreenUi::goToButtonTarget(QZModelObjectButton* model)
{
    if (!model) return;
    // Lock buttons carry over the navigator's current destination section. Every other button goes
    // to section 0.
    const int section =
        model->isClass("QZModelObjectLockButton") ? QZPScreenNavigator::shared()->destinationSectionId() : 0;
    // Every button except kStartCheckpointButton restarts the field from its start. The pause
    // state is kept and the score flag is false.
    goToScreen(model->name(), section, model->action() != "kStartCheckpointButton", FieldPause::Keep, false);
}

void QZPScreenUi::backButtonPressed(engine::CCObject* sender)
{
    // The RefPtr keeps the sender alive until the deferred back runs.
    engine::RefPtr<engine::CCObject> keep(sender);
    runAfterCloseAnimation([this, keep] { backAction(keep.get()); });
}

void QZPScreenUi::pauseButtonPressed(engine::CCObject* sender)
{
    engine::RefPtr<engine::CCObject> keep(sender);
    runAfterCloseAnimation([keep] {
        // If no game field is current when the animation ends, nothing happens.
        if (QZPGameField* field = QZPScreenNavigator::shared()->currentGameField()) field->pause(keep.get());
    });
}

void QZPScreenUi::restartButtonPressed(engine::CCObject*)
{
    runAfterCloseAnimation([this] {
        QZPGameField* field = QZPScreenNavigator::shared()->currentGameField();
        if (!field) return;
        hideAdsUnlessFieldWantsBanner();
        field->restartFromStart();
    });
}

void QZPScreenUi::restartCheckpointButtonPressed(engine::CCObject* sender)
{
    engine::RefPtr<engine::CCObject> keep(sender);
    runAfterCloseAnimation([this, keep] { restartFromCheckpoint(keep.get()); });
}

void QZPScreenUi::restartFromCheckpoint(engine::CCObject* button)
{
    QZPGameField* field = QZPScreenNavigator::shared()->currentGameField();
    if (!field) return;
    // Holds the field's node so it stays alive through the calls below, even if one of them
    // releases it elsewhere.
    engine::RefPtr<engine::CCNode> keep(field->fieldNode());
    field->clearSwitchStates();
    hideAdsUnlessFieldWantsBanner();
    field->rewindAnimations();
    field->setGameOver(false);
    field->backButtonAction(button);
}

void QZPScreenUi::hideAdsUnlessFieldWantsBanner()
{
    QZPGameField* field = QZPScreenNavigator::shared()->currentGameField();
    // A field whose node is not a QZPScreen counts as not wanting a banner, so the ads are hidden.
    const auto* screen = field ? dynamic_cast<const QZPScreen*>(field->fieldNode()) : nullptr;
    if (!screen || !screen->wantsBanner()) hideAds();
}

void QZPScreenUi::backToButtonPressed(engine::CCObject* sender)
{
    engine::RefPtr<engine::CCObject> keep(sender);
    runAfterCloseAnimation([this, keep] { backToAction(keep.get()); });
}

void QZPScreenUi::backToAction(engine::CCObject* sender)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    // The destination comes from the button's user object. Senders that are not nodes, or that
    // carry no button model there, do nothing.
    auto* model = node ? dynamic_cast<QZModelObjectButton*>(node->getUserObject()) : nullptr;
    if (!model) return;
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    // The section is reset before the jump, whatever the jump's result.
    navigator->setDestinationSectionId(0);
    switch (navigator->jumpTo(model->backToDestination(), model->backToTarget(), false)) {
    case QZPScreenNavigator::JumpResult::NewSceneNeeded:
        replaceScene(navigator->currentScene());
        break;
    case QZPScreenNavigator::JumpResult::OnlyUiChanged:
        if (QZPGameField* field = navigator->currentGameField()) {
            field->refreshOverlay();
            // After an overlay-only jump, a field whose game is already over asks for a restart.
            if (field->isGameOver()) field->requestRestart();
        }
        break;
    case QZPScreenNavigator::JumpResult::NothingChanged:
        break;
    }
}

void QZPScreenUi::resetAction(engine::CCObject*)
{
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    // Without general settings, the alert shows an empty text. The answer comes back later through
    // resetConfirmed, with this screen as the target the destructor clears.
    QZPlatformServices::shared()->showAlert(settings ? settings->resetText() : std::string(), this,
                                            static_cast<QZAlertCallback>(&QZPScreenUi::resetConfirmed));
}

void QZPScreenUi::resetConfirmed(bool accepted)
{
    if (!accepted) return;
    // Fresh tables replace the global score and checkpoint records. The lock states and settings
    // are then reset and saved at once.
    gScoreRecords = QZPScoreTable(8);
    gCheckpoints = QZPCheckpointTable(8);
    resetLockStates();
    QZPSettingsController* progress = QZPSettingsController::shared();
    progress->reset();
    progress->save();
}

void QZPScreenUi::unlockRandomCharacter(engine::CCObject*)
{
    const auto candidates = affordableLockedCharacters();
    if (candidates.empty()) {
        QZPlatformServices::shared()->showAlert("Sorry!  You don't have enough currency to unlock this character.",
                                                nullptr, nullptr);
        return;
    }
    // A pick by modulo: with 3 candidates and Random::next() returning 7, the pick is index 7 % 3
    // = 1.
    const auto& picked = candidates[static_cast<std::size_t>(engine::Random::next()) % candidates.size()];
    QZPScoreRecord& global = scoreRecordFor("");
    // The price is checked again against the current total and converted by saturatingInt before
    // it is subtracted.
    if (picked.second <= static_cast<float>(global.coins.total)) {
        global.coins.total -= engine::saturatingInt(picked.second);
        // The session count is capped at the new total. For example, a total of 150 and a session
        // of 140 with a price of 100 leave both at 50.
        if (global.coins.session > global.coins.total) global.coins.session = global.coins.total;
        QZPSettingsController* progress = QZPSettingsController::shared();
        progress->unlockCharacter(picked.first);
        progress->setSelectedCharacter(static_cast<int>(picked.first));
        // Paid already: the selector only shows it (its own unlock would charge again).
        if (QZPObjectCharacterSelector* selector = characterSelector()) selector->selectItem(static_cast<int>(picked.first));
        progress->save();
    }
    // Reached only after a pick, so the button hides once nothing else is affordable with the
    // coins left.
    refreshUnlockCharacterButton();
}

QZPObjectCharacterSelector* QZPScreenUi::characterSelector() const
{
    // Walks NodeChildren::list of the root node in order and returns the first selector found.
    for (engine::CCNode* child : NodeChildren::list(rootNode()))
        if (auto* selector = dynamic_cast<QZPObjectCharacterSelector*>(child)) return selector;
    return nullptr;
}

void QZPScreenUi::refreshUnlockCharacterButton()
{
    // A screen without this button does nothing. Affordability is worked out again on every call.
    if (QZPObjectButton* button = buttonForAction("kUnlockCharacter"))
        button->setVisible(!affordableLockedCharacters().empty());
}

void QZPScreenUi::shareAction(engine::CCObject*)
{
    // This only logs; nothing is shared.
    debugLog("Share Button Action");
}

void QZPScreenUi::exitAction(engine::CCObject*)
{
    QZPlatformServices::shared()->exitApplication();
}

void QZPScreenUi::showModeButtons(bool fullscreen)
{
    if (QZPObjectButton* button = buttonForAction("kFullscreen")) button->setVisible(!fullscreen);
    if (QZPObjectButton* button = buttonForAction("kWindowed")) button->setVisible(fullscreen);
}

void QZPScreenUi::fullscreenAction(engine::CCObject*)
{
    // The buttons flip first, then the setting is stored and the platform switches the window.
    showModeButtons(true);
    QZPSettingsController::shared()->setFullscreen(true);
    QZPlatformServices::shared()->switchWindowMode(true);
}

void QZPScreenUi::windowedAction(engine::CCObject*)
{
    showModeButtons(false);
    QZPSettingsController::shared()->setFullscreen(false);
    QZPlatformServices::shared()->switchWindowMode(false);
}
