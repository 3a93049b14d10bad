/*
 * Wraps one OIS input system on an X11 window: create builds the manager and a buffered keyboard,
 * then a joystick when a device is present; capture delivers the buffered events each frame;
 * destroy tears everything down in reverse. Both create and the destructor go through destroy, so
 * a second create replaces the first.
 */
#include "desktop/OisInput.h"

#include "engine/base/Log.h"

#include <OIS/OIS.h>

#include <exception>

OisInput::~OisInput()
{
    destroy();
}

bool OisInput::create(unsigned long x11WindowId, OIS::KeyListener* keys, OIS::JoyStickListener* gamepad)
{
    destroy();
    // A zero id means there is no X11 window to attach to, so nothing is made.
    if (x11WindowId == 0) {
        debugLog("[OisInput] no X11 window: keyboard and gamepad are off");
        return false;
    }
    OIS::ParamList params;
    // OIS takes the window id as text.
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(x11WindowId)));
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
    try {
        m_manager = OIS::InputManager::createInputSystem(params);
        m_keyboard = static_cast<OIS::Keyboard*>(m_manager->createInputObject(OIS::OISKeyboard, true));
        m_keyboard->setEventCallback(keys);
    } catch (const OIS::Exception& e) {
        debugLog("[OisInput] keyboard unavailable: %s", e.eText ? e.eText : "");
        // The manager is freed too when only the keyboard failed, so the object is left fully
        // empty.
        destroy();
        return false;
    } catch (const std::exception& e) {
        debugLog("[OisInput] keyboard unavailable: %s", e.what());
        destroy();
        return false;
    }
    // A missing gamepad is not a failure: the keyboard stays and create still answers true.
    try {
        if (m_manager->getNumberOfDevices(OIS::OISJoyStick) > 0) {
            m_joystick = static_cast<OIS::JoyStick*>(m_manager->createInputObject(OIS::OISJoyStick, true));
            m_joystick->setEventCallback(gamepad);
        }
    } catch (const OIS::Exception& e) {
        debugLog("[OisInput] gamepad unavailable: %s", e.eText ? e.eText : "");
        m_joystick = nullptr;
    }
    return true;
}

void OisInput::capture()
{
    try {
        if (m_keyboard) m_keyboard->capture();
        if (m_joystick) m_joystick->capture();
    } catch (const OIS::Exception& e) {
        debugLog("[OisInput] capture failed: %s", e.eText ? e.eText : "");
    }
}

void OisInput::destroy()
{
    // Before a successful create there is nothing to free, and the object stays usable.
    if (!m_manager) return;
    try {
        // Input objects go before the system that made them. Errors here are ignored, so the
        // pointers are still cleared.
        if (m_joystick) m_manager->destroyInputObject(m_joystick);
        if (m_keyboard) m_manager->destroyInputObject(m_keyboard);
        OIS::InputManager::destroyInputSystem(m_manager);
    } catch (const OIS::Exception&) {
    }
    m_joystick = nullptr;
    m_keyboard = nullptr;
    m_manager = nullptr;
}
