/*
 * Tracks where the player is: a scene key (empty when only UI is shown), a stack of UI keys with a
 * cursor on the current one, a flag telling that the held scene no longer fits, and a count of
 * score-record changes. Moves follow named outputs of the ScreenGraph from the current scene or UI
 * entry. They edit the key and the stack, and set the dropped flag when a new scene is needed.
 * position and restore let a caller take a whole move back, score records included.
 */
#include "screens/ScreenFlow.h"

const char* const ScreenFlow::kStartScreenKey = "QZPScreenStart";

ScreenFlow::ScreenFlow(ScreenGraph& graph, ScoreSnapshots& scores)
    : m_graph(graph), m_scores(scores), m_uiStack{kStartScreenKey}
{
}

std::string ScreenFlow::currentUiKey() const
{
    return cursorOnEntry() ? m_uiStack[m_cursor] : std::string();
}

ScreenGraph::Output ScreenFlow::followSceneOutput(const std::string& name) const
{
    if (m_sceneKey.empty()) return {};
    return m_graph.sceneOutput(m_sceneKey, name);
}

ScreenGraph::Output ScreenFlow::followUiOutput(const std::string& name) const
{
    if (!cursorOnEntry()) return {};
    return m_graph.uiOutput(m_uiStack[m_cursor], name);
}

QZModel* ScreenFlow::linkedScreenModel(const std::string& name, bool fromScene) const
{
    if (name.empty()) return nullptr;
    const ScreenGraph::Output out = fromScene ? followSceneOutput(name) : followUiOutput(name);
    return out.leadsSomewhere() ? out.targetScreen : nullptr;
}

// Returns the first later section in store order with the same parent as sectionId: with sections
// (1, parent 5), (2, parent 7), (3, parent 5), next of 1 is 3, while next of 3 and of 2 is 0. It
// also gives 0 for id 0, an unknown id or a parent of 0 or less.
int ScreenFlow::nextSectionId(int sectionId) const
{
    if (sectionId == 0) return 0;
    bool met = false;
    int parent = 0;
    for (const ScreenGraph::Section& section : m_graph.levelSections()) {
        if (!met) {
            if (section.id == sectionId) {
                met = true;
                parent = section.parentScreenId;
                if (parent <= 0) return 0;
            }
            continue;
        }
        if (section.parentScreenId == parent) return section.id;
    }
    return 0;
}

bool ScreenFlow::changeScene(const std::string& name, bool fromUi, bool keepScores)
{
    const ScreenGraph::Output out = fromUi ? followUiOutput(name) : followSceneOutput(name);
    // Only an output that leads to a scene node changes scene; the score records change before the
    // new scene is entered.
    if (!out.leadsSomewhere() || out.targetKind != ScreenGraph::NodeKind::Scene) return false;
    keepOrRestoreScores(keepScores);
    enterScene(out.targetKey);
    return true;
}

bool ScreenFlow::pushUi(const std::string& name, bool fromScene)
{
    const ScreenGraph::Output out = fromScene ? followSceneOutput(name) : followUiOutput(name);
    if (!out.leadsSomewhere()) return false;
    if (out.targetKind != ScreenGraph::NodeKind::Ui && out.targetKind != ScreenGraph::NodeKind::UiStart) return false;
    // Leaving the start screen clears the whole stack so it cannot be popped back to; elsewhere
    // only the entries after the cursor go, so a push drops any forward entries.
    if (cursorOnEntry()) {
        if (m_uiStack[m_cursor] == kStartScreenKey)
            m_uiStack.clear();
        else
            eraseAfterCursor();
    }
    appendAndSelect(out.targetKey);
    // With a scene key the held scene is kept; only a UI-only scene is dropped for the new entry.
    if (m_sceneKey.empty()) m_sceneDropped = true;
    return true;
}

bool ScreenFlow::popUi()
{
    if (m_uiStack.empty() || m_cursor == 0) return false;
    // A cursor past the end is clamped first: with 3 entries and cursor 5 it goes to 3, then to 2,
    // the last entry.
    if (m_cursor > m_uiStack.size()) m_cursor = m_uiStack.size();
    --m_cursor;
    if (m_sceneKey.empty()) m_sceneDropped = true;
    return true;
}

void ScreenFlow::setScene(const std::string& sceneKey)
{
    enterScene(sceneKey);
}

bool ScreenFlow::resetUiToSceneDefault()
{
    // Does not set m_sceneDropped, so the held scene stays.
    const ScreenGraph::Output ui = followSceneOutput("UI");
    if (!ui.leadsSomewhere()) return false;
    m_uiStack.clear();
    appendAndSelect(ui.targetKey);
    return true;
}

ScreenFlow::JumpResult ScreenFlow::jumpTo(const std::string& sceneName, const std::string& uiName, bool keepScores)
{
    // Asking for the current scene and UI together is answered at once, with nothing changed.
    if (sceneName == m_sceneKey && uiName == currentUiKey()) return JumpResult::NothingChanged;

    if (!sceneName.empty()) {
        if (sceneName != m_sceneKey) {
            keepOrRestoreScores(keepScores);
            m_sceneKey = sceneName;
            m_uiStack.clear();
            m_cursor = 0;
            m_sceneDropped = true;
        }
        if (!uiName.empty()) {
            eraseAfterCursor();
            appendAndSelect(uiName);
        } else {
            const ScreenGraph::Output ui = m_graph.sceneOutput(m_sceneKey, "UI");
            if (ui.leadsSomewhere()) {
                // Only reachable without a scene change, since a new scene leaves the stack empty;
                // then the default UI is already shown.
                if (ui.targetKey == currentUiKey()) return JumpResult::NothingChanged;
                eraseAfterCursor();
                appendAndSelect(ui.targetKey);
            } else {
                m_uiStack.clear();
                m_cursor = 0;
            }
        }
        // The flag is not cleared here, so one still set before this call also yields
        // NewSceneNeeded.
        return m_sceneDropped ? JumpResult::NewSceneNeeded : JumpResult::OnlyUiChanged;
    }

    if (uiName.empty()) return JumpResult::NothingChanged;
    // Leaving a scene empties the stack; while already UI-only, the entries stay and uiName is
    // appended after all of them.
    if (!m_sceneKey.empty()) m_uiStack.clear();
    keepOrRestoreScores(keepScores);
    m_sceneKey.clear();
    appendAndSelect(uiName);
    m_sceneDropped = true;
    return JumpResult::NewSceneNeeded;
}

ScreenFlow::Position ScreenFlow::position() const
{
    return Position{m_sceneKey, m_uiStack, m_cursor, m_sceneDropped, m_scoreChanges};
}

// Copies every field back, so a Position taken before a move undoes all of it.
void ScreenFlow::restore(const Position& position)
{
    // A move changes the score records at most once.
    if (m_scoreChanges != position.scoreChanges) m_scores.undoLast();
    m_sceneKey = position.sceneKey;
    m_uiStack = position.uiStack;
    m_cursor = position.cursor;
    m_sceneDropped = position.sceneDropped;
    m_scoreChanges = position.scoreChanges;
}

void ScreenFlow::keepOrRestoreScores(bool keep)
{
    m_scores.keepOrRestore(keep);
    // Counted so restore can tell whether a score change must be undone.
    ++m_scoreChanges;
}

void ScreenFlow::enterScene(const std::string& key)
{
    m_sceneKey = key;
    m_uiStack.clear();
    m_cursor = 0;
    // The scene's "UI" output, when it leads somewhere, becomes the only stack entry; otherwise
    // the stack stays empty with cursor 0.
    const ScreenGraph::Output ui = m_graph.sceneOutput(m_sceneKey, "UI");
    if (ui.leadsSomewhere()) appendAndSelect(ui.targetKey);
    m_sceneDropped = true;
}

void ScreenFlow::eraseAfterCursor()
{
    // Nothing is erased when the cursor is not on an entry.
    if (cursorOnEntry()) m_uiStack.erase(m_uiStack.begin() + static_cast<long>(m_cursor) + 1, m_uiStack.end());
}

void ScreenFlow::appendAndSelect(const std::string& key)
{
    m_uiStack.push_back(key);
    // The cursor always ends on the new last entry.
    m_cursor = m_uiStack.size() - 1;
}
