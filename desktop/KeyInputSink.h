#pragma once

class KeyBindings;

// Where the keyboard router delivers a key. The desktop shell implements it
// over the input-action hub, the running screen and the general settings;
// tests use a fake.
class KeyInputSink {
public:
    virtual ~KeyInputSink() = default;

    // Presses the running screen's buttons bound to the key; true when at
    // least one button took it.
    virtual bool pressBoundButtons(int editorKey) = 0;
    // Releases (and activates) the buttons that the key's press pressed.
    virtual void releaseBoundButtons(int editorKey) = 0;
    // Lets the buttons that the key's press pressed go, without their action.
    virtual void cancelBoundButtons(int editorKey) = 0;

    // The general settings' keys; false when the store has no general settings.
    virtual bool keyBindings(KeyBindings& out) = 0;

    // The key holds the action from its press to its release; the action ends
    // when nothing else holds it too.
    virtual void actionBegin(int action, int editorKey) = 0;
    virtual void actionEnd(int action, int editorKey) = 0;

    // The platform's back key, for a key that nothing else took.
    virtual void backRequested() = 0;

    // False while new presses are dropped (a new screen waits for its
    // pictures): a key pressed then does nothing, nor does its release.
    virtual bool takesPresses() { return true; }
};
