/*
 * Forwards OIS keyboard and gamepad events to the key router and the gamepad router, logging each
 * key with its name; every handler answers true whatever the routers did with the event.
 */
#include "desktop/EventHandler.h"

#include "engine/base/Log.h"

std::string EventHandler::keyName(OIS::KeyCode key) const
{
    // With no keyboard set (OIS input could not be created), and whenever getAsString throws, the
    // key's name is empty, so logging never throws out of a listener.
    if (!m_keyboard) return std::string();
    try {
        return m_keyboard->getAsString(key);
    } catch (...) {
        return std::string();
    }
}

bool EventHandler::keyPressed(const OIS::KeyEvent& event)
{
    // Only printable ASCII (0x20 to 0x7E) is logged as itself; a key with no text, such as text 0,
    // logs as a space.
    const char character = event.text >= 0x20 && event.text < 0x7F ? static_cast<char>(event.text) : ' ';
    debugLog(" KeyPressed {%d, %s} Character (%c)", static_cast<int>(event.key), keyName(event.key).c_str(),
             character);
    m_keys.keyPressed(static_cast<int>(event.key));
    return true;
}

bool EventHandler::keyReleased(const OIS::KeyEvent& event)
{
    debugLog("KeyReleased {%s}", keyName(event.key).c_str());
    m_keys.keyReleased(static_cast<int>(event.key));
    return true;
}

bool EventHandler::buttonPressed(const OIS::JoyStickEvent&, int button)
{
    m_gamepad.buttonPressed(button);
    return true;
}

bool EventHandler::buttonReleased(const OIS::JoyStickEvent&, int button)
{
    m_gamepad.buttonReleased(button);
    return true;
}

bool EventHandler::axisMoved(const OIS::JoyStickEvent& event, int axis)
{
    int value = 0;
    // An axis index outside the event's axes is reported with value 0 rather than read past the
    // vector.
    if (axis >= 0 && static_cast<std::size_t>(axis) < event.state.mAxes.size())
        value = event.state.mAxes[static_cast<std::size_t>(axis)].abs;
    m_gamepad.axisMoved(value, axis);
    return true;
}
