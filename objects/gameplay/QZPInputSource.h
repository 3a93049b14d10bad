#pragma once

#include <cstdint>

// Who holds an input action: a keyboard key (its editor code), a gamepad
// button, an on-screen control, or a caller that names none. The input hub
// keeps the holders of each held action, so an action held on several
// devices at once ends only when the last of them lets go.
class QZPInputSource {
public:
    enum class Kind { Unnamed, Key, GamepadButton, Control };

    // A caller that names no source (the keypad codes): one holder for all of them.
    QZPInputSource() = default;
    static QZPInputSource key(int editorKey) { return {Kind::Key, static_cast<std::intptr_t>(editorKey)}; }
    static QZPInputSource gamepadButton(int button) { return {Kind::GamepadButton, static_cast<std::intptr_t>(button)}; }
    // An on-screen control, by its identity (never dereferenced).
    static QZPInputSource control(const void* control)
    {
        return {Kind::Control, reinterpret_cast<std::intptr_t>(control)};
    }

    Kind kind() const { return m_kind; }
    bool operator==(const QZPInputSource& other) const { return m_kind == other.m_kind && m_id == other.m_id; }
    bool operator!=(const QZPInputSource& other) const { return !(*this == other); }

private:
    QZPInputSource(Kind kind, std::intptr_t id) : m_kind(kind), m_id(id) {}

    Kind m_kind = Kind::Unnamed;
    std::intptr_t m_id = 0;
};
