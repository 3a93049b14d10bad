/*
 * Answers the navigator's graph queries from two maps the test fills: node kinds by screen key and
 * link targets by (node, output name), plus level sections returned as given. Scene and UI output
 * queries share one lookup that fills in an Output step by step and returns at the first missing
 * piece.
 */
#pragma once

#include "screens/ScreenGraph.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A screen graph given as nodes (by screen key) with named outputs.
class FakeScreenGraph : public ScreenGraph {
public:
    // Adding a key again replaces its kind.
    void addScene(const std::string& key) { m_kinds[key] = NodeKind::Scene; }
    void addUi(const std::string& key) { m_kinds[key] = NodeKind::Ui; }
    void addStart() { m_kinds["QZPScreenStart"] = NodeKind::UiStart; }
    // An output of `from` named `name`, linked to `to` ("" for no link).
    void link(const std::string& from, const std::string& name, const std::string& to) { m_links[{from, name}] = to; }
    void addSection(int id, int parent) { m_sections.push_back({id, parent}); }

    Output sceneOutput(const std::string& sceneKey, const std::string& name) override
    {
        return lookup(sceneKey, name, true);
    }
    Output uiOutput(const std::string& uiKey, const std::string& name) override { return lookup(uiKey, name, false); }
    std::vector<Section> levelSections() override { return m_sections; }

private:
    Output lookup(const std::string& key, const std::string& name, bool scene)
    {
        Output out;
        const auto kind = m_kinds.find(key);
        if (kind == m_kinds.end()) return out;
        // Scene queries match only Scene nodes, and UI queries match every other kind, the start
        // node included.
        if (scene != (kind->second == NodeKind::Scene)) return out;
        const auto it = m_links.find({key, name});
        if (it == m_links.end()) return out;
        out.found = true;
        out.isOutput = true;
        // An output linked to "" is found but unlinked; a link to a key that was never added
        // reports NodeKind::None as its target kind.
        if (it->second.empty()) return out;
        out.linked = true;
        out.targetKey = it->second;
        const auto target = m_kinds.find(it->second);
        out.targetKind = target == m_kinds.end() ? NodeKind::None : target->second;
        return out;
    }

    std::map<std::string, NodeKind> m_kinds;
    std::map<std::pair<std::string, std::string>, std::string> m_links;
    std::vector<Section> m_sections;
};

// Records each snapshot request in call order as "keep", "restore" or "undo".
class FakeScores : public ScoreSnapshots {
public:
    void keepOrRestore(bool keep) override { calls.push_back(keep ? "keep" : "restore"); }
    void undoLast() override { calls.push_back("undo"); }
    std::vector<std::string> calls;
};
