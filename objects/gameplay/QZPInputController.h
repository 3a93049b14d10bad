#pragma once

#include "engine/base/CCArray.h"
#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CCKeypadDelegate.h"
#include "objects/gameplay/QZPInputAction.h"
#include "objects/gameplay/QZPInputSource.h"

#include <functional>
#include <map>
#include <vector>

class b2Body;
class b2Joint;
class b2RevoluteJoint;
class QZModel;
class QZPBoundButton;
class QZPCharacterHandle;
class QZPScreenHandle;
class QZPSpawnerHandle;

// A subscriber's handler: called on the target with the sender (the control
// object that caused the action, or null).
using QZPInputSelector = void (engine::CCObject::*)(engine::CCObject* sender);
#define qzp_input_selector(_SELECTOR) static_cast<QZPInputSelector>(&_SELECTOR)

struct QZPInputSubscription {
    int action = 0;
    engine::CCObject* target = nullptr; // not retained: the target unsubscribes when destroyed
    QZPInputSelector selector = nullptr;
    unsigned int filterModelId = 0; // 0: every sender; else only senders with this model id
};

// A motor that the motor buttons drive; neither pointer is retained.
struct QZPMotorBinding {
    b2RevoluteJoint* joint = nullptr;
    QZModel* linker = nullptr; // its "Speed" is the motor speed
};

// The input-action hub: every kind of input ends here as an action id or a
// direction. It drives the characters and the button-driven motors, then
// calls the subscribers of the action, then switches the spawners
// registered for it. One hub per game field; a shared hub serves the menus.
//
// The character and motor actions (ids 1 to 10) are held by their sources
// (keys, gamepad buttons, on-screen controls): the first press begins the
// action, presses from other sources join it, and it ends when the last of
// them lets go. A character's input direction is the held moves plus the
// gamepad stick, so neither device's release cancels the other.
class QZPInputController : public engine::CCObject, public engine::CCKeypadDelegate {
public:
    // The shared hub. When none is set, the menu hub becomes it: made and
    // registered with the keypad dispatcher the first time, and afterwards
    // taken up again with its play state cleared. Only the menu hub is ever
    // a keypad delegate.
    static QZPInputController* shared();
    static QZPInputController* sharedIfExists();
    // Drops the shared hub (releases its reference) and clears the pointer;
    // the menu hub also leaves the keypad dispatcher.
    static void purge();
    // purge, then also the menu hub when a game field's hub was shared (exit, tests).
    static void purgeAll();

    // A new hub (one reference for its maker) that becomes the shared hub.
    QZPInputController();
    ~QZPInputController() override;

    // --- characters
    void addCharacter(QZPCharacterHandle* character);
    void removeCharacter(QZPCharacterHandle* character);
    // Forgets the characters and the held moves; the stick's position is
    // kept, a state of the gamepad (a level begun with it held runs with it).
    void reset();
    bool hasLiveCharacter() const;
    int firstCharacterZOrder() const;
    engine::CCPoint averagePosition();
    engine::CCRect boundingRect() const;
    static engine::CCPoint averageSpawnPosition();
    // The "QZModelComponentHealth" child of the first character's asset model.
    QZModel* healthComponent() const;
    void applyDirection(const engine::CCPoint& direction);
    void driveCharacters(float x, float y);
    void killCharacters();
    void moveCharactersBy(float dx, float dy);
    void setCharactersPosition(const engine::CCPoint& point);
    unsigned int characterCount() const { return static_cast<unsigned int>(m_characters.size()); }
    // Calls the visitor for every character, each kept alive through its call.
    void visitCharacters(const std::function<void(QZPCharacterHandle&)>& visit);

    // --- actions
    // A press of the action by the source. A held action (1 to 10) begins only
    // with its first holder; a source that holds it already changes nothing.
    void actionBegin(int action, engine::CCObject* sender = nullptr, QZPInputSource source = {});
    // The source lets go: a held action ends when no other source holds it;
    // a source that does not hold it changes nothing.
    void actionEnd(int action, engine::CCObject* sender, QZPInputSource source);
    // Ends the action whoever holds it (the keypad codes, which name no
    // source). A dying character ends only its own actions, not these.
    void actionEnd(int action, engine::CCObject* sender = nullptr);
    void fireSubscribers(engine::CCObject* sender, int action, unsigned int filterModelId);
    void subscribe(const QZPInputSubscription& subscription);
    // Removes every subscription of the target.
    void unsubscribeTarget(const engine::CCObject* target);
    size_t subscriptionCount(int action) const;

    // --- motors. Bindings hold raw joints: drop them before the joint's
    // body or world is destroyed (removeMotorsOfBody, removeMotorsOfObjects
    // or clearMotors).
    void addMotor(b2RevoluteJoint* joint, QZModel* linker);
    void clearMotors();
    // Objects are QZPBodyHandle; their bodies must still exist.
    void removeMotorsOfObjects(const engine::CCArray* objects);
    void removeMotorsOfBody(const b2Body* body);
    void removeMotorsOfJoint(const b2Joint* joint);
    // A downed character drives nothing: the motors on its body stop (a
    // brake, as with nothing held) and leave the hub, whatever is still held.
    void stopMotorsOfBody(const b2Body* body);
    size_t motorCount() const { return m_motors.size(); }
    float motorSpeed(const QZPMotorBinding& binding) const;
    // The held moves, each counted once however many sources hold it.
    engine::CCPoint directionVector() const;
    // The held moves and motor actions, each once, in the order they began.
    const std::vector<int>& heldActions() const { return m_heldActions; }

    // --- spawners
    void registerObjectForAction(QZPSpawnerHandle* object, int action);
    // Removes every registration of the object.
    void unregisterObject(const QZPSpawnerHandle* object);
    // A spawner that goes down with a downed character: when an action drives
    // it, it stops spawning and leaves the hub, whatever is still held.
    void stopSpawner(QZPSpawnerHandle* object);
    void clearActionObjects();

    // --- on-screen buttons bound to keyboard keys (editor key codes)
    static void bindKey(int key, QZPBoundButton* button);
    static void unbindKey(int key, QZPBoundButton* button);
    // Every binding of the button, whatever the key (a button going away).
    static void unbindButton(QZPBoundButton* button);
    // Presses the key's buttons on the screen and holds them for the key's
    // release; true when the screen has a button of the key, also when every
    // one of them is off (and so not pressed).
    static bool pressBoundButtons(int key, const QZPScreenHandle* screen);
    // A key's release belongs to its press: it releases (and activates) only
    // the buttons that the key's press pressed and that still exist, never a
    // button bound since (a screen that the press itself opened). True when
    // the key's press had pressed buttons.
    static bool releaseBoundButtons(int key);
    // Lets the buttons that the key's press holds go without activating them
    // (the window lost the keyboard); true when the press had pressed buttons.
    static bool cancelBoundButtons(int key);
    // The button left its screen: the keys whose press holds it forget it, so
    // their releases neither release nor activate it (nor anything else).
    static void forgetHeldButton(const QZPBoundButton* button);
    static void clearBoundButtons();

    // --- gamepad
    void gamepadButtonPressed(int button);
    void gamepadButtonReleased(int button);
    void gamepadAxisMoved(int value, int axis);

    // --- keypad
    void keyBackClicked() override;
    void onKeyDown(int code) override;
    void onKeyUp(int code) override;
    void keyPressed(int code);

    // The screen that keypad events go to; the screen layer sets it.
    using ScreenSource = std::function<QZPScreenHandle*()>;
    static void setRunningScreenSource(ScreenSource source);
    static bool hasRunningScreenSource();
    static QZPScreenHandle* runningScreen();

    // --- on-screen character buttons (targets of the UI screen's buttons)
    void jumpPressed(engine::CCObject* sender);
    void jumpReleased(engine::CCObject* sender);
    void shootPressed(engine::CCObject* sender);
    void shootReleased(engine::CCObject* sender);
    void rotateLeftPressed(engine::CCObject* sender);
    void rotateLeftReleased(engine::CCObject* sender);
    void rotateRightPressed(engine::CCObject* sender);
    void rotateRightReleased(engine::CCObject* sender);
    void moveRightPressed(engine::CCObject* sender);
    void moveRightReleased(engine::CCObject* sender);
    void moveLeftPressed(engine::CCObject* sender);
    void moveLeftReleased(engine::CCObject* sender);
    void moveUpPressed(engine::CCObject* sender);
    void moveUpReleased(engine::CCObject* sender);
    void moveDownPressed(engine::CCObject* sender);
    void moveDownReleased(engine::CCObject* sender);
    void motorCWPressed(engine::CCObject* sender);
    void motorCWReleased(engine::CCObject* sender);
    void motorCCWPressed(engine::CCObject* sender);
    void motorCCWReleased(engine::CCObject* sender);

private:
    struct CharacterEntry {
        engine::RefPtr<engine::CCObject> object;
        QZPCharacterHandle* handle = nullptr;
    };
    struct SubscriberEntry {
        QZPInputSubscription subscription;
        unsigned long long serial = 0;
    };
    struct SpawnerEntry {
        QZPSpawnerHandle* object = nullptr;
        unsigned long long serial = 0;
    };

    template <class Visit> void forEachCharacter(Visit visit);
    void callSubscribers(int action, engine::CCObject* sender, unsigned int filterModelId, bool filterBySender);
    void setSpawning(int action, bool spawning);
    void beginAction(int action, engine::CCObject* sender);
    void endAction(int action, engine::CCObject* sender);
    // True when the source is the action's first holder.
    bool hold(int action, QZPInputSource source);
    // True when the source held the action and was its last holder.
    bool letGo(int action, QZPInputSource source);
    void dropHolders(int action);
    void applyHeldDirection();
    void updateMotorSpeeds();

    std::vector<CharacterEntry> m_characters;
    std::vector<int> m_heldActions;
    std::map<int, std::vector<QZPInputSource>> m_holders;
    // The gamepad stick past its dead zone (x from axis 1, y from axis 0).
    engine::CCPoint m_stick{0, 0};
    std::vector<QZPMotorBinding> m_motors;
    std::map<int, std::vector<SpawnerEntry>> m_actionObjects;
    std::map<int, std::vector<SubscriberEntry>> m_subscribers;
    bool m_noCharacterYet = true;
    engine::CCPoint m_cachedAveragePosition{0, 0};
    unsigned long long m_nextSerial = 0;
};
