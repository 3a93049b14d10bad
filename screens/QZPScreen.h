#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/CCLayer.h"
#include "engine/scene/CCMenuItem.h"
#include "objects/gameplay/QZPInputTargets.h"
#include "services/QZSoundTargets.h"
#include "screens/PendingAction.h"
#include "screens/ScreenClock.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QZModel;
class QZModelObjectButton;
class QZPObjectButton;
class QZSoundController;
namespace engine {
class CCScene;
}

// Base of every screen layer: the screen model's objects under one root
// node, the open / idle / close clock, the action that waits for the close
// animation, keyboard and gamepad focus among the screen's menu items, the
// screen's advertisements and music, and overlays stacked on it.
class QZPScreen : public engine::CCLayer, public QZPScreenHandle {
public:
    static constexpr int kRootZOrder = 2000;
    static constexpr int kMenuTag = 100;

    QZPScreen();
    ~QZPScreen() override;

    // Builds the objects of the screen model with that key; false when the
    // model has no children (the screen then shows nothing).
    bool createObjectsFromModel(const std::string& key);
    bool init() override;
    void update(float dt) override;

    QZModel* model() const { return m_model; }
    engine::CCNode* rootNode() const { return m_rootNode; }
    const ScreenClock& clock() const { return m_clock; }
    int animationState() const { return m_clock.state(); }
    // The objects built for the model's children, in the model's order.
    const std::vector<std::pair<QZModel*, engine::CCNode*>>& objects() const { return m_objects; }

    // --- buttons (in the screen's menus, tag 100)
    std::vector<QZPObjectButton*> buttons() const;
    void bindAction(const std::string& actionKey, engine::CCObject* target, engine::SEL_MenuHandler selector);
    // Matching buttons report going down and up to the listener instead.
    void bindPressRelease(const std::string& actionKey, engine::CCObject* listener,
                          void (engine::CCObject::*press)(engine::CCObject*),
                          void (engine::CCObject::*release)(engine::CCObject*));
    QZPObjectButton* buttonForAction(const std::string& actionKey) const;
    std::vector<QZPObjectButton*> buttonsForAction(const std::string& actionKey) const;
    // Stores the flag (the power-up buttons read it) and enables or disables
    // every button of the screen's menus.
    void setButtonsEnabled(bool enabled);
    bool buttonsEnabled() const { return m_buttonsEnabled; }
    // The generic handler: the button's target after the close animation.
    void buttonPressed(engine::CCObject* sender);
    virtual void goToButtonTarget(QZModelObjectButton* /*model*/) {}

    // --- animation
    virtual void setAnimationState(int state);
    virtual void rewindAnimations();
    // At once when the screen has no close frames, else after its close
    // animation (the screen closes meanwhile).
    void runAfterCloseAnimation(std::function<void()> action);
    void afterCloseAnimation(float dt);

    // --- music: the screen's own, else on a game field the field's, else the main menu's
    virtual void stopBackgroundMusic();
    virtual void playBackgroundMusic();
    // The model's own music alone; false when it has none.
    bool playOwnMusic();

    // --- advertisements, counted per screen model over the whole run
    void onEnter() override;
    virtual void showAds();
    void hideAds();
    void hideAdsAndMusic();
    // Hides the ads and the remove-ads purchase buttons, here and on stacked screens.
    virtual void removeAds();
    virtual bool wantsBanner() const;
    void skipNextInterstitial() { m_skipNextInterstitial = true; }
    bool skipsNextInterstitial() const { return m_skipNextInterstitial; }

    // --- stacking
    virtual bool isGameField() const { return false; }
    // The game field this screen lies on as its overlay, or null.
    QZPScreen* parentGameField() const;
    // What a game field does when its overlay closes; nothing on other screens.
    virtual void resume() {}
    // Shows the UI screen above this one; this screen's own objects hide.
    void addOverlay(QZPScreen* overlay);
    // Stops this screen's music and ads, gives the screen below back its
    // content and ads, and leaves the parent.
    virtual void close();

    // --- rewards and purchases
    // A coin power-up's rewards go to the global score (and to the current
    // world's while a game field runs); progress is saved.
    virtual void givePowerup(QZModel* powerup, bool aboveCharacters);
    void powerupButtonPressed(engine::CCObject* sender);
    void purchaseButtonPressed(engine::CCObject* sender);
    void restorePurchasesAction(engine::CCObject* sender);
    virtual void gameServicesAction(engine::CCObject* sender);

    // --- focus
    void pressHighlightedButton() override;
    void highlightButton(int direction) override;
    virtual void hilightDefaultButton();

    // --- content
    void setContentVisible(bool visible);
    void hideObjects();
    void removeFromParentAndCleanup(bool cleanup) override;
    virtual void removeObjectForModel(QZModel* model);

    // --- keypad through the input hub
    void keyBackClicked() override {}
    void onKeyDown(int) override {}
    void onKeyUp(int) override {}

    // Hands a new scene to the director once its pictures are up
    // (ScenePresenter), after this screen has stopped its timers and hidden
    // its objects; until then this screen stays on show (a game field stops
    // at once), taking no input: what holds its buttons lets go of them.
    void replaceScene(engine::CCScene* scene);

    // The first child of the running scene when it is a screen.
    static QZPScreen* runningScreen();
    // The deepest screen down the chain of first screen children.
    static QZPScreen* topScreen();

    // Builds the node for one child model of a screen (or null); the screen
    // layer's object classes register their builders here by class name.
    using ObjectBuilder = std::function<engine::CCNode*(QZModel* model, QZPScreen* screen)>;
    static void setObjectBuilder(const std::string& className, ObjectBuilder builder);

protected:
    virtual QZModel* screenModelForKey(const std::string& key);
    // The menu items of the object map, in map order.
    std::vector<engine::CCNode*> menuItems() const;

private:
    // The sound controller's view of this screen's mute buttons.
    class SoundScreen : public QZPSoundScreen {
    public:
        explicit SoundScreen(QZPScreen& screen) : m_screen(screen) {}
        std::vector<QZPMuteButton*> buttonsForAction(const std::string& actionKey) override;
        void stopBackgroundMusic() override { m_screen.stopBackgroundMusic(); }
        void playBackgroundMusic() override { m_screen.playBackgroundMusic(); }

    private:
        QZPScreen& m_screen;
    };

    // The purchase services call the screen back; it hands the completion on
    // to the button that asked.
    void purchaseFinished(const std::string& productId);
    void rewardedVideoFinished();
    void buildObject(QZModel* child);

    QZModel* m_model = nullptr;         // retained
    engine::CCNode* m_rootNode = nullptr; // one reference until it joins the screen
    bool m_rootAdded = false;
    std::vector<std::pair<QZModel*, engine::CCNode*>> m_objects;
    ScreenClock m_clock;
    PendingAction m_pendingAction;
    float m_hideCountdown = 0;
    float m_reshow = 0;
    bool m_skipNextInterstitial = false;
    bool m_buttonsEnabled = true; // the buttons start enabled
    SoundScreen m_soundScreen{*this};
    QZSoundController* m_soundController = nullptr; // owned (one reference)
    engine::RefPtr<QZPObjectButton> m_purchasingButton;
};
