#pragma once

#include "desktop/GamepadRouter.h"
#include "desktop/KeyRouter.h"

#include <OIS/OISJoyStick.h>
#include <OIS/OISKeyboard.h>

// The one OIS listener: keyboard keys through the key router, gamepad
// buttons and axes through the gamepad router. Every handler answers true.
class EventHandler : public OIS::KeyListener, public OIS::JoyStickListener {
public:
    EventHandler(KeyInputSink& keys, GamepadSink& gamepad) : m_keys(keys), m_gamepad(gamepad) {}

    // The keyboard whose key names go to the log (may stay unset).
    void setKeyboard(OIS::Keyboard* keyboard) { m_keyboard = keyboard; }
    // The window lost the keyboard focus: held keys end what they began.
    void keyboardLost() { m_keys.endHeldKeys(); }

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool buttonPressed(const OIS::JoyStickEvent& event, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& event, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& event, int axis) override;

private:
    std::string keyName(OIS::KeyCode key) const;

    KeyRouter m_keys;
    GamepadRouter m_gamepad;
    OIS::Keyboard* m_keyboard = nullptr;
};
