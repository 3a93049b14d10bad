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
// the same action), never a screen that was built in between. While the
// sink takes no presses, a press reaches nothing, and so does its release.
//
// The game knows editor keys, not keyboard keys: the keys that the table
// gives one editor code (main and keypad minus, main and keypad slash) are
// one key of the game. The first of them to go down presses it, the others
// join that press, and only the last to go up releases it, so a button held
// by both is pressed and activated once and an action ends once.
class KeyRouter {
public:
    explicit KeyRouter(KeyInputSink& sink) : m_sink(sink) {}

    // Answers what the press did, for the log and for tests; Ignored also
    // when another key already holds the same editor key, and for a release
    // that leaves it held by another.
    enum class Outcome { Ignored, Buttons, Action, Back, Nothing };

    Outcome keyPressed(int oisKey);
    Outcome keyReleased(int oisKey);

    bool isDown(int oisKey) const { return m_down.count(oisKey) != 0; }

    // The window lost the keyboard: a key released elsewhere sends no release
    // here. Every held key ends what its press began (its game action, or its
    // buttons without their menu action), once for keys that share an editor
    // key, and the next press of each is routed again.
    void endHeldKeys();

    static constexpr int kOisEscape = 0x01;

private:
    // What an editor key's press did, which the release of its last held key undoes.
    struct Press {
        Outcome outcome = Outcome::Nothing;
        int action = 0;
    };
    Press route(int oisKey, int editorKey);
    bool editorKeyStillHeld(int editorKey) const;
    void undo(int editorKey, const Press& press, bool activate);

    KeyInputSink& m_sink;
    // Every held key, to its editor code (KeyCodeTable::kNoKey when it has none).
    std::map<int, int> m_down;
    // Every held editor key, to what its press did.
    std::map<int, Press> m_pressed;
};
