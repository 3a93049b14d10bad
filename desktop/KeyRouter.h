#pragma once

#include <map>

class KeyInputSink;

// Turns keyboard presses and releases (OIS key codes) into bound-button
// presses or input actions. A key goes first to the running screen's buttons
// bound to it, then to the first matching key of the general settings. On
// the desktop, Escape that neither takes becomes the back key (on press), so
// a press is never handled twice. A press of a key that is already down is
// ignored (auto-repeat, or a duplicate event). A key's release belongs to its
// press: it reaches only what took the press (the same buttons, or the end of
// the same action), never a screen that was built in between.
class KeyRouter {
public:
    explicit KeyRouter(KeyInputSink& sink) : m_sink(sink) {}

    // Answers what the press did, for the log and for tests.
    enum class Outcome { Ignored, Buttons, Action, Back, Nothing };

    Outcome keyPressed(int oisKey);
    Outcome keyReleased(int oisKey);

    bool isDown(int oisKey) const { return m_down.count(oisKey) != 0; }

    // The window lost the keyboard: a key released elsewhere sends no release
    // here. Every held key ends what its press began (its game action, or its
    // buttons without their menu action) and the next press of each is
    // routed again.
    void endHeldKeys();

    static constexpr int kOisEscape = 0x01;

private:
    // What a held key's press did, which its release undoes.
    struct Press {
        Outcome outcome = Outcome::Nothing;
        int editorKey = 0;
        int action = 0;
    };
    Press route(int oisKey);

    KeyInputSink& m_sink;
    std::map<int, Press> m_down;
};
