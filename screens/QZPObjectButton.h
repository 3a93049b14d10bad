#pragma once

#include "engine/scene/CCMenuItemSprite.h"
#include "objects/gameplay/QZPInputTargets.h"
#include "services/QZSoundTargets.h"

#include <functional>
#include <string>

class QZModelObjectButton;
class QZPScreen;

// A screen button: an engine menu item bound to its button model. It plays
// the model's press and release sounds, calls a target selector or a pair of
// press and release callbacks, follows the model's keyed transform on the
// screen's clock, fades out after the model's auto-hide delay, and is
// pressed and released by the keyboard key its model names.
class QZPObjectButton : public engine::CCMenuItemSprite, public QZPBoundButton, public QZPMuteButton {
public:
    using Callback = void (engine::CCObject::*)(engine::CCObject* button);

    static QZPObjectButton* create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled);
    ~QZPObjectButton() override;

    void update(float dt) override;
    // The press callback and click sound, when the button is on.
    void selected() override;
    // The release callback when the press was reported (also when the button
    // was turned off since: what its press began ends), and the release sound
    // when it is on.
    void unselected() override;
    // Leaving its screen, the button lets go of what holds it (`letGo`).
    void onExit() override;
    // Lets go of what holds it without acting, as the menu lets go of a
    // finger: the key that pressed it forgets it, and a reported press ends.
    // Also while its screen stays on show after a change was asked for.
    void letGo();
    // Runs the button's action (`onActivate`) unless the button is off, as an
    // engine item does: a button turned off while a finger or its key held it
    // does nothing when let go, whatever its class.
    void activate() final;

    virtual void setModel(QZModelObjectButton* model) { m_model = model; }
    virtual void resetAnimationTime() { m_animationTime = 0; }
    virtual void setAnimationValue(float seconds) { m_autohideDelay = seconds; }
    virtual void setAnimationState(unsigned int state) { m_animationState = state; }

    QZModelObjectButton* model() const { return m_model; }
    float animationTime() const { return m_animationTime; }
    unsigned int animationState() const { return m_animationState; }
    QZPScreen* parentScreen() const;
    // Binds the model's keyboard key (none for -1 or 0) to this button.
    void bindKeyboardKey();

    void setTarget(engine::CCObject* target, engine::SEL_MenuHandler selector) override;
    void setPressReleaseCallbacks(engine::CCObject* listener, Callback press, Callback release);

    // QZPMuteButton: the look follows the stored flag, not the finger.
    void showStoredState(std::function<bool()> muted) override;

    // QZPBoundButton
    void press() override { selected(); }
    void releaseAndActivate() override;
    void releaseWithoutActivating() override { unselected(); }
    const QZPScreenHandle* owningScreen() const override;
    // Off for its key as for a finger: turned off, or hidden (itself or a
    // node above it), as an offer taken this visit is.
    bool isOff() const override { return !isEnabled() || !isShown(); }

protected:
    QZPObjectButton() = default;
    // The action of a button that is on: the target's selector (nothing for a
    // press-and-hold button); classes that act otherwise override it.
    virtual void onActivate();

private:
    void applyStoredState();
    bool isShown() const;

    engine::CCObject* m_listener = nullptr; // the engine item's target, not retained
    Callback m_press = nullptr;
    Callback m_release = nullptr;
    float m_autohideDelay = 0;
    float m_animationTime = 0;
    bool m_faded = false;
    unsigned int m_animationState = 0;
    QZModelObjectButton* m_model = nullptr; // not retained: the user object holds it
    bool m_touchEmulated = false;
    bool m_pressReported = false; // from a reported press to the release that ends it
    std::function<bool()> m_storedState; // set for mute buttons only
    int m_boundKey = 0;
};

// How the runtime class of a special button model is made: from the three
// images the factory builds, or without images for a class that builds its
// own looks when it gets its model. The result is autoreleased.
struct QZPButtonMaker {
    std::function<QZPObjectButton*(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled)> make;
    bool buildsOwnImages = false;
};
// Registers (or, with an empty maker, removes) the runtime class of a button
// model class. The plain, control and sound-control buttons are built in.
void registerButtonClass(const std::string& modelClass, QZPButtonMaker maker);

// The runtime button for a button model, bound to the screen's power-up or
// purchase handler where its class asks for it; null for a model class
// without runtime class and for a purchase button not due this visit.
QZPObjectButton* createButtonForModel(QZModelObjectButton* model, QZPScreen* screen);
