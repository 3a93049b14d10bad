#pragma once

#include <set>

class KeyInputSink;

// Turns keyboard presses and releases (OIS key codes) into bound-button
// presses or input actions. A key goes first to the running screen's buttons
// bound to it, then to the first matching key of the general settings. On
// the desktop, Escape that neither takes becomes the back key (on press), so
// a press is never handled twice. A press of a key that is already down is
// ignored (auto-repeat, or a duplicate event).
class KeyRouter {
public:
    explicit KeyRouter(KeyInputSink& sink) : m_sink(sink) {}

    // Answers what the press did, for the log and for tests.
    enum class Outcome { Ignored, Buttons, Action, Back, Nothing };

    Outcome keyPressed(int oisKey);
    Outcome keyReleased(int oisKey);

    bool isDown(int oisKey) const { return m_down.count(oisKey) != 0; }

    // The window lost the keyboard: a key released elsewhere sends no
    // release here, so no key counts as held any more and the next press of
    // each is routed again. Sends nothing: a release activates bound buttons.
    void forgetHeldKeys() { m_down.clear(); }

    static constexpr int kOisEscape = 0x01;

private:
    KeyInputSink& m_sink;
    std::set<int> m_down;
};
