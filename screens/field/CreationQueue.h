#pragma once
// The queue that turns added level sections into runtime objects, at most 20
// models per call, so that building spreads over frames. Sections being built
// take turns: a record that used its whole batch goes to the back. When a
// section's last model is made, its linkers are resolved over the objects
// made for that section.

#include "engine/base/CCGeometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"

#include <deque>
#include <functional>
#include <vector>

class QZModelLevelSection;
class QZModelObject;

class CreationQueue {
public:
    static constexpr int kBatch = 20;

    using NodeList = std::vector<engine::RefPtr<engine::CCNode>>;
    // Makes the node for one child model of a section placed at `origin`
    // (null when nothing is made).
    using MakeNode = std::function<engine::CCNode*(QZModelObject* model, const engine::CCPoint& origin,
                                                   QZModelLevelSection* section)>;
    // A section is done: its linkers over the nodes made for it.
    using FinishSection = std::function<void(QZModelLevelSection* section, const NodeList& made)>;

    CreationQueue(MakeNode make, FinishSection finish) : m_make(std::move(make)), m_finish(std::move(finish)) {}

    void add(QZModelLevelSection* section, const engine::CCPoint& origin);
    // One batch of the head record; true when the queue was empty or the
    // head section was finished by this call.
    bool step();
    // Drops every record and the nodes they hold.
    void clear() { m_records.clear(); }
    bool empty() const { return m_records.empty(); }
    size_t size() const { return m_records.size(); }

private:
    struct Record {
        engine::CCPoint origin;
        int nextIndex = 0;
        QZModelLevelSection* section = nullptr; // not owned: the store keeps it
        NodeList made;
    };

    MakeNode m_make;
    FinishSection m_finish;
    std::deque<Record> m_records;
};
