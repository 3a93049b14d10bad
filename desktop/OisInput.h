#pragma once

#include <memory>
#include <string>

namespace OIS {
class InputManager;
class Keyboard;
class JoyStick;
class KeyListener;
class JoyStickListener;
}

// Keyboard and gamepad through OIS on the game window. Made once by the
// entry point; captured once a frame. Without an attached gamepad there is
// no joystick object. OIS never gets a mouse: X lets only one client
// listen for the window's button presses, and the engine's touch glue
// needs them.
class OisInput {
public:
    OisInput() = default;
    ~OisInput();
    OisInput(const OisInput&) = delete;
    OisInput& operator=(const OisInput&) = delete;

    // Creates the input system on the X11 window (without grabbing keyboard
    // or mouse and without hiding the pointer), a buffered keyboard and,
    // when one is attached, a buffered joystick. Logs and answers false
    // when OIS fails; the program then runs without keys.
    bool create(unsigned long x11WindowId, OIS::KeyListener* keys, OIS::JoyStickListener* gamepad);

    // Delivers buffered events to the listeners: keyboard, then joystick.
    void capture();

    OIS::Keyboard* keyboard() const { return m_keyboard; }
    bool hasJoystick() const { return m_joystick != nullptr; }

private:
    void destroy();

    OIS::InputManager* m_manager = nullptr;
    OIS::Keyboard* m_keyboard = nullptr;
    OIS::JoyStick* m_joystick = nullptr;
};
