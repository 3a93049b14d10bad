#pragma once

class b2Body;

// Narrow views of the screens and game objects that the input hub talks to.

// A screen that hears keypad navigation through the hub.
class QZPScreenHandle {
public:
    virtual ~QZPScreenHandle() = default;
    virtual void keyBackClicked() = 0;
    virtual void onKeyDown(int code) = 0;
    virtual void onKeyUp(int code) = 0;
    virtual void pressHighlightedButton() = 0;
    virtual void highlightButton(int direction) = 0;
    // True for a screen that is a keypad delegate itself (the game field):
    // the hub then passes it no keypad event it already hears, so one press
    // acts once.
    virtual bool hearsKeypadDirectly() const { return false; }
};

// An on-screen button that a keyboard key presses.
class QZPBoundButton {
public:
    virtual ~QZPBoundButton() = default;
    // Selected look and press sound.
    virtual void press() = 0;
    // Unselected look, then the button's menu action.
    virtual void releaseAndActivate() = 0;
    // Unselected look (a held button's release callback runs), no menu action.
    virtual void releaseWithoutActivating() = 0;
    // The nearest screen above the button, or null.
    virtual const QZPScreenHandle* owningScreen() const = 0;
    // A button that is off, or hidden, still takes its key, so the key raises
    // nothing else, but the key neither presses nor releases it: as for a
    // finger, it shows no press and does nothing.
    virtual bool isOff() const { return false; }
};

// An object that spawns while an input action is held (unit spawners).
class QZPSpawnerHandle {
public:
    virtual ~QZPSpawnerHandle() = default;
    virtual void setSpawning(bool spawning) = 0;
};

// A runtime object with a physics body, for dropping motor bindings.
class QZPBodyHandle {
public:
    virtual ~QZPBodyHandle() = default;
    virtual b2Body* physicsBody() const = 0;
};
