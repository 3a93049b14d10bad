/*
 * Logs each gamepad event, then passes it to the sink only while a game field can take it,
 * answering whether one did.
 */
#include "desktop/GamepadRouter.h"

#include "engine/base/Log.h"

bool GamepadRouter::buttonPressed(int button)
{
    debugLog("Button Pressed : %d", button);
    if (!m_sink.gameFieldCurrent()) return false;
    m_sink.gamepadButtonPressed(button);
    return true;
}

bool GamepadRouter::buttonReleased(int button)
{
    debugLog("Button Released : %d", button);
    if (!m_sink.gameFieldCurrent()) return false;
    m_sink.gamepadButtonReleased(button);
    return true;
}

bool GamepadRouter::axisMoved(int value, int axis)
{
    debugLog("Axis Moved : %d - %d", value, axis);
    // The stick checks gameFieldBuilt, not gameFieldCurrent, so a field still waiting to show gets
    // stick positions while its buttons are dropped.
    if (!m_sink.gameFieldBuilt()) return false;
    m_sink.gamepadAxisMoved(value, axis);
    return true;
}
