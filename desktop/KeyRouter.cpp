#include "desktop/KeyRouter.h"

#include "desktop/KeyBindings.h"
#include "desktop/KeyCodeTable.h"
#include "desktop/KeyInputSink.h"

KeyRouter::Outcome KeyRouter::keyPressed(int oisKey)
{
    if (!m_down.insert(oisKey).second) return Outcome::Ignored;

    const int editorKey = KeyCodeTable::editorKeyFor(oisKey);
    if (editorKey != KeyCodeTable::kNoKey) {
        if (m_sink.pressBoundButtons(editorKey)) return Outcome::Buttons;
        KeyBindings bindings;
        if (m_sink.keyBindings(bindings)) {
            if (const int action = bindings.actionFor(editorKey)) {
                m_sink.actionBegin(action);
                return Outcome::Action;
            }
        }
    }
    if (oisKey == kOisEscape) {
        m_sink.backRequested();
        return Outcome::Back;
    }
    return Outcome::Nothing;
}

KeyRouter::Outcome KeyRouter::keyReleased(int oisKey)
{
    m_down.erase(oisKey);

    const int editorKey = KeyCodeTable::editorKeyFor(oisKey);
    if (editorKey == KeyCodeTable::kNoKey) return Outcome::Nothing;
    if (m_sink.releaseBoundButtons(editorKey)) return Outcome::Buttons;
    KeyBindings bindings;
    if (!m_sink.keyBindings(bindings)) return Outcome::Nothing;
    if (const int action = bindings.actionFor(editorKey)) {
        m_sink.actionEnd(action);
        return Outcome::Action;
    }
    return Outcome::Nothing;
}
