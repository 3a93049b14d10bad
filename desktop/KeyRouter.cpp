#include "desktop/KeyRouter.h"

#include "desktop/KeyBindings.h"
#include "desktop/KeyCodeTable.h"
#include "desktop/KeyInputSink.h"

KeyRouter::Outcome KeyRouter::keyPressed(int oisKey)
{
    if (m_down.count(oisKey) != 0) return Outcome::Ignored;
    const Press press = route(oisKey);
    m_down[oisKey] = press;
    return press.outcome;
}

KeyRouter::Press KeyRouter::route(int oisKey)
{
    Press press;
    press.editorKey = KeyCodeTable::editorKeyFor(oisKey);
    if (press.editorKey != KeyCodeTable::kNoKey) {
        if (m_sink.pressBoundButtons(press.editorKey)) {
            press.outcome = Outcome::Buttons;
            return press;
        }
        KeyBindings bindings;
        if (m_sink.keyBindings(bindings)) {
            if (const int action = bindings.actionFor(press.editorKey)) {
                m_sink.actionBegin(action);
                press.outcome = Outcome::Action;
                press.action = action;
                return press;
            }
        }
    }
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
    const Press press = found->second;
    m_down.erase(found);
    switch (press.outcome) {
    case Outcome::Buttons:
        m_sink.releaseBoundButtons(press.editorKey);
        return Outcome::Buttons;
    case Outcome::Action:
        m_sink.actionEnd(press.action);
        return Outcome::Action;
    default:
        return Outcome::Nothing;
    }
}

void KeyRouter::endHeldKeys()
{
    const std::map<int, Press> held = std::move(m_down);
    m_down.clear();
    for (const auto& [oisKey, press] : held) {
        if (press.outcome == Outcome::Buttons) m_sink.cancelBoundButtons(press.editorKey);
        if (press.outcome == Outcome::Action) m_sink.actionEnd(press.action);
    }
}
