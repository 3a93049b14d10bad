#pragma once

#include "desktop/GamepadRouter.h"
#include "desktop/KeyInputSink.h"

#include <functional>

class QZPScreenHandle;

// Keys and gamepad into the running program: bound buttons of the screen on
// top, the general settings' keys, the shared input hub, the keypad's back.
class DesktopInputSink : public KeyInputSink, public GamepadSink {
public:
    // The screen that receives keys (the deepest screen of the running
    // scene) and whether a game field is current; the screens provide both.
    using TopScreen = std::function<const QZPScreenHandle*()>;
    using GameFieldCurrent = std::function<bool()>;

    DesktopInputSink(TopScreen topScreen, GameFieldCurrent gameFieldCurrent);

    bool pressBoundButtons(int editorKey) override;
    void releaseBoundButtons(int editorKey) override;
    void cancelBoundButtons(int editorKey) override;
    bool keyBindings(KeyBindings& out) override;
    void actionBegin(int action, int editorKey) override;
    void actionEnd(int action, int editorKey) override;
    void backRequested() override;
    // No new press while a new screen waits for its pictures (the one on show stays).
    bool takesPresses() override;

    bool gameFieldCurrent() override;
    bool gameFieldBuilt() override;
    void gamepadButtonPressed(int button) override;
    void gamepadButtonReleased(int button) override;
    void gamepadAxisMoved(int value, int axis) override;

private:
    TopScreen m_topScreen;
    GameFieldCurrent m_gameFieldCurrent;
};
