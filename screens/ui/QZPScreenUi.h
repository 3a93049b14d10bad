#pragma once

#include "engine/base/RefPtr.h"
#include "screens/QZPScreen.h"
#include "screens/ui/FieldPause.h"
#include "screens/ui/SplashLoadCounter.h"

#include <functional>
#include <string>

class QZPObjectCharacterSelector;
namespace engine {
class CCScene;
class CCSprite;
}

// A menu, any other UI screen, or the overlay of a game field: the screen
// model of the UI entry at the navigator's cursor. The first one of the run
// shows the loading splash and drives the loading from its draws.
class QZPScreenUi : public QZPScreen {
public:
    static QZPScreenUi* create();
    ~QZPScreenUi() override;
    // A new engine scene holding a new UI screen as its child with tag 0.
    static engine::CCScene* scene(bool withSplash);

    // What a splash draw runs from its tenth draw on: one loading step. The
    // program installs its application delegate's loading here.
    static void setLoadingStep(std::function<void()> step);
    static bool hasLoadingStep();

    bool init() override;
    void draw() override;
    // The screen's own music starts as it shows, not as it is built: a screen
    // may be built unseen while the one before stays on show.
    void onEnter() override;
    // A screen that showed the loading splash lets its picture go as it leaves.
    void onExit() override;

    // The "Name" of this screen's first game-over observer; empty without one.
    std::string gameOverTarget() const;
    // Shows the content again with its animations from the start and the music on.
    virtual void reactivate();

    void setLoadingSplash(bool on);
    bool showsLoadingSplash() const { return m_showsLoadingSplash; }
    int splashFrameCount() const { return m_splashCounter.count(); }

    // Back: the game field's back handling, else the previous UI screen,
    // else save progress and end the program.
    void keyBackClicked() override;
    void backAction(engine::CCObject* sender);

    // The generic button path: push a UI screen through the output of that
    // name, else change the scene through it, else nothing.
    void goToScreen(const std::string& name, int sectionId, bool restartField, FieldPause pause, bool scoreFlag);
    void goToButtonTarget(QZModelObjectButton* model) override;

    // Bound button handlers.
    void backButtonPressed(engine::CCObject* sender);
    void pauseButtonPressed(engine::CCObject* sender);
    void restartButtonPressed(engine::CCObject* sender);
    void restartCheckpointButtonPressed(engine::CCObject* sender);
    void backToButtonPressed(engine::CCObject* sender);
    // Jumps to the pressed button's back-to destination.
    void backToAction(engine::CCObject* sender);
    // Asks with the general settings' reset text; the answer goes to resetConfirmed.
    void resetAction(engine::CCObject* sender);
    // Accepted: scores, checkpoints, lock states and progress back to their
    // defaults, written at once.
    void resetConfirmed(bool accepted);
    void shareAction(engine::CCObject* sender);
    // Pays for, unlocks and selects a random affordable locked character,
    // shows it on the selector and saves; without one, says so.
    void unlockRandomCharacter(engine::CCObject* sender);
    // The first character selector among the screen's objects, or null.
    QZPObjectCharacterSelector* characterSelector() const;
    // The unlock button shows only while some locked character is affordable.
    void refreshUnlockCharacterButton();

    // Press-and-hold buttons that drive the shared input hub: the action
    // button with itself as sender, the character buttons without sender.
    void actionButtonPressed(engine::CCObject* button);
    void actionButtonReleased(engine::CCObject* button);
    void characterButtonPressed(engine::CCObject* button);
    void characterButtonReleased(engine::CCObject* button);
    void exitAction(engine::CCObject* sender);
    void fullscreenAction(engine::CCObject* sender);
    void windowedAction(engine::CCObject* sender);

private:
    // Restart from the last checkpoint: the field's switch states cleared,
    // this screen's ads hidden unless the field shows a banner, the field's
    // animations rewound, its game not over, then its back handling.
    void restartFromCheckpoint(engine::CCObject* button);
    // A restarting field keeps the banner it shows; otherwise this screen's ads go.
    void hideAdsUnlessFieldWantsBanner();
    void showModeButtons(bool fullscreen);
    void bindInputButtons();

    bool m_showsLoadingSplash = false;
    bool m_musicWhenShown = false; // its own music starts at its first onEnter
    engine::RefPtr<engine::CCSprite> m_splash; // the splash picture, while shown
    SplashLoadCounter m_splashCounter;
};
