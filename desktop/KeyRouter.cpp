/*
 * Routes OIS keys through two maps: m_down holds every held keyboard key with its editor code,
 * m_pressed every editor key whose press was routed, with what that press did. Only the first
 * keyboard key of an editor key is routed; a release undoes the press only when the last key
 * holding that editor key goes up. endHeldKeys empties both maps, cancelling buttons instead of
 * activating them.
 */
#include "desktop/KeyRouter.h"

#include "desktop/KeyBindings.h"
#include "desktop/KeyCodeTable.h"
#include "desktop/KeyInputSink.h"

#include <algorithm>
#include <utility>

KeyRouter::Outcome KeyRouter::keyPressed(int oisKey)
{
    if (isDown(oisKey)) return Outcome::Ignored;
    const int editorKey = KeyCodeTable::editorKeyFor(oisKey);
    // kNoKey never enters m_pressed, so keys without an editor code never join each other; each
    // one is routed.
    if (m_pressed.count(editorKey) != 0) {
        // Another key holds the same key of the game: this one joins its press.
        m_down[oisKey] = editorKey;
        return Outcome::Ignored;
    }
    if (!m_sink.takesPresses()) {
        // Held, so that its release ends nothing.
        m_down[oisKey] = editorKey;
        return Outcome::Ignored;
    }
    const Press press = route(oisKey, editorKey);
    m_down[oisKey] = editorKey;
    // A press that reached nothing is stored too, so a second key with the same editor code joins
    // it instead of being routed again.
    if (editorKey != KeyCodeTable::kNoKey) m_pressed[editorKey] = press;
    return press.outcome;
}

KeyRouter::Press KeyRouter::route(int oisKey, int editorKey)
{
    Press press;
    if (editorKey != KeyCodeTable::kNoKey) {
        // Screen buttons come first; the settings' bindings are looked up only when no button took
        // the key.
        if (m_sink.pressBoundButtons(editorKey)) {
            press.outcome = Outcome::Buttons;
            return press;
        }
        KeyBindings bindings;
        if (m_sink.keyBindings(bindings)) {
            if (const int action = bindings.actionFor(editorKey)) {
                m_sink.actionBegin(action, editorKey);
                press.outcome = Outcome::Action;
                press.action = action;
                return press;
            }
        }
    }
    // Escape reaches back only when its editor key was taken neither by buttons nor by a binding.
    if (oisKey == kOisEscape) {
        m_sink.backRequested();
        press.outcome = Outcome::Back;
    }
    return press;
}

KeyRouter::Outcome KeyRouter::keyReleased(int oisKey)
{
    const auto found = m_down.find(oisKey);
    // Pressed before the window had the keyboard: its press reached nothing here.
    if (found == m_down.end()) return Outcome::Nothing;
    const int editorKey = found->second;
    m_down.erase(found);
    const auto pressed = m_pressed.find(editorKey);
    if (pressed == m_pressed.end()) return Outcome::Nothing;
    // Example: main minus (0x0C) and keypad minus (0x4A) both give 0x2D; press 0x0C routes, press
    // 0x4A joins; releasing 0x0C leaves 0x4A holding, so Ignored; releasing 0x4A then undoes the
    // press once.
    if (editorKeyStillHeld(editorKey)) return Outcome::Ignored;
    const Press press = pressed->second;
    m_pressed.erase(pressed);
    undo(editorKey, press, true);
    // A press that went to back or to nothing has nothing to undo, so its release answers Nothing.
    return press.outcome == Outcome::Buttons || press.outcome == Outcome::Action ? press.outcome : Outcome::Nothing;
}

bool KeyRouter::editorKeyStillHeld(int editorKey) const
{
    return std::any_of(m_down.begin(), m_down.end(), [editorKey](const auto& held) { return held.second == editorKey; });
}

void KeyRouter::undo(int editorKey, const Press& press, bool activate)
{
    if (press.outcome == Outcome::Buttons) {
        if (activate) m_sink.releaseBoundButtons(editorKey);
        else m_sink.cancelBoundButtons(editorKey);
    }
    if (press.outcome == Outcome::Action) m_sink.actionEnd(press.action, editorKey);
}

void KeyRouter::endHeldKeys()
{
    // The maps are taken before any sink call, so the sink sees no held keys during the undo; a
    // moved-from map is valid but unspecified, hence the clears.
    const std::map<int, int> down = std::move(m_down);
    std::map<int, Press> pressed = std::move(m_pressed);
    m_down.clear();
    m_pressed.clear();
    // In the order of the keys held; an editor key ends at the first key that holds it.
    for (const auto& [oisKey, editorKey] : down) {
        const auto found = pressed.find(editorKey);
        if (found == pressed.end()) continue;
        const Press press = found->second;
        pressed.erase(found);
        // activate is false here, so buttons are cancelled without their action, while an action
        // still ends.
        undo(editorKey, press, false);
    }
}
