/*
 * Reads the screen graph and the score records from the live model store for the navigator. A node
 * lookup copies the store's list for a class and returns the first node whose screen model's key
 * matches. outputOf then follows a named attribute and fills an Output step by step, stopping at
 * the first missing piece, so the flags show how far it got. On the score side, both records are
 * copied before the snapshot, so that undoLast can put them back.
 */
#include "screens/StoreScreenGraph.h"

#include "services/QZPProgressTables.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZNode.h"
#include "model/framework/QZPAttributeAction.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenModelAccess.h"

#include <memory>

std::unique_ptr<ScreenGraph> makeStoreScreenGraph()
{
    return std::make_unique<StoreScreenGraph>();
}

std::unique_ptr<ScoreSnapshots> makeRecordScoreSnapshots()
{
    return std::make_unique<RecordScoreSnapshots>();
}

QZNode* StoreScreenGraph::findNode(const std::string& className, const std::string& key)
{
    // A copy of the class list: nothing below may change the store, but the
    // walk must not depend on that.
    const std::vector<QZModel*> nodes = QZModelController::sharedInstance()->modelsOfClass(className);
    for (QZModel* model : nodes) {
        auto* node = dynamic_cast<QZNode*>(model);
        // Nodes without a screen model cannot match any key and are passed over.
        if (!node || !node->screenModel()) continue;
        if (ScreenModelAccess::keyOf(node->screenModel()) == key) return node;
    }
    return nullptr;
}

ScreenGraph::Output StoreScreenGraph::outputOf(QZNode* node, const std::string& name)
{
    Output out;
    if (!node) return out;
    QZPAttribute* attribute = node->attributeByName(name);
    if (!attribute) return out;
    out.found = true;
    auto* action = dynamic_cast<QZPAttributeAction*>(attribute);
    // isOutput is set even for an attribute that is not an action, so an Output can read found and
    // isOutput with linked still false.
    out.isOutput = attribute->linkDirection() == kQZPLinkOutput;
    if (!action || !out.isOutput || !action->target()) return out;
    auto* target = dynamic_cast<QZNode*>(action->target()->model());
    if (!target) return out;
    out.linked = true;
    out.targetScreen = target->screenModel();
    out.targetKey = ScreenModelAccess::keyOf(target->screenModel());
    // A linked target of none of these classes keeps targetKind None while linked stays true.
    if (target->isClass("QZNodeScene"))
        out.targetKind = NodeKind::Scene;
    else if (target->isClass("QZNodeUIStart"))
        out.targetKind = NodeKind::UiStart;
    else if (target->isClass("QZNodeUI"))
        out.targetKind = NodeKind::Ui;
    return out;
}

ScreenGraph::Output StoreScreenGraph::sceneOutput(const std::string& sceneKey, const std::string& name)
{
    return outputOf(findNode("QZNodeScene", sceneKey), name);
}

ScreenGraph::Output StoreScreenGraph::uiOutput(const std::string& uiKey, const std::string& name)
{
    // Only the start key selects the start node class; every other key is looked up among plain UI
    // nodes.
    const char* nodeClass = uiKey == ScreenFlow::kStartScreenKey ? "QZNodeUIStart" : "QZNodeUI";
    return outputOf(findNode(nodeClass, uiKey), name);
}

std::vector<ScreenGraph::Section> StoreScreenGraph::levelSections()
{
    std::vector<Section> sections;
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelLevelSection"))
        sections.push_back({static_cast<int>(model->id()), ScreenModelAccess::sectionParentOf(model)});
    return sections;
}

void RecordScoreSnapshots::keepOrRestore(bool keep)
{
    QZPScoreRecord& current = currentScoreRecord();
    QZPScoreRecord& global = scoreRecordFor("");
    m_before = {{currentSceneKey(), current}, {std::string(), global}};
    if (keep) {
        current.saveSnapshot();
        // When the current scene's record is the global record itself, the second snapshot is
        // skipped, so that one record is saved only once.
        if (&global != &current) global.saveSnapshot();
    } else {
        current.restoreSnapshot();
        if (&global != &current) global.restoreSnapshot();
    }
}

void RecordScoreSnapshots::undoLast()
{
    // The global record last: it is the one kept when both keys are the same.
    for (auto it = m_before.rbegin(); it != m_before.rend(); ++it) scoreRecordFor(it->first) = it->second;
    m_before.clear();
}
