/*
 * Binds a graph node to one screen model and keeps one action output for each navigating object on
 * that screen. The constructor adds a Position point and an Input action. connectionsDictionary
 * writes modelId and attributesCount. loadConnections reads them back: it resolves the screen,
 * restores outputs the file lists, then calls rebuildOutputs. duplicate makes a node of the same
 * class and fills it through copyAttributes, which duplicates the screen and reorders attributes
 * before the base copy pairs them by index.
 */
#include "model/framework/QZNode.h"

#include "engine/base/Base.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelLinks.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributePoint.h"

#include <string_view>
#include <unordered_set>

using namespace engine;

namespace {

// Does nothing while the controller has no label refresh hook set.
void refreshLabels()
{
    const auto& hook = QZModelController::refreshHooks().labelRefreshAll;
    if (hook) hook();
}

// Objects of the given classes among the screen's children, as the screen link reports them.
std::vector<QZModel*> screenChildrenOfClasses(QZModel* screen, std::initializer_list<std::string_view> classNames)
{
    // A screen model without the catalogue's screen class lists no objects.
    if (auto* link = dynamic_cast<QZScreenModelLink*>(screen)) return link->childrenOfClasses(classNames);
    return {};
}

// Objects with the navigation link decide for themselves; any other object counts only if its
// class is QZModelObjectLockButton.
bool isNavigationButton(QZModel* button)
{
    if (auto* link = dynamic_cast<QZNavigationButtonLink*>(button)) return link->isNavigationButton();
    return button->isClass("QZModelObjectLockButton");
}

} // namespace

// Subclasses rename this Input or add more outputs after it exists.
QZNode::QZNode(const std::string& className, const std::string& name) : QZModel(className, name)
{
    m_positionAttribute = addAttributeOf<QZPAttributePoint>("Position", kQZPAttributePoint);
    m_inputAttribute = addAttributeOf<QZPAttributeAction>("Input", kQZPAttributeAction, 0, nullptr, kQZPLinkInput);
}

QZNode::~QZNode() = default;

// Null gives false.
bool QZNode::isScreenModel(const QZModel* model)
{
    return model && (model->isClass("QZModelScreen") || model->isClass("QZModelScreenScene"));
}

// modelId is left out when there is no screen. attributesCount lets loadConnections tell whether
// the file holds outputs this node lacks.
CCDictionary* QZNode::connectionsDictionary()
{
    CCDictionary* result = QZModel::connectionsDictionary();
    if (m_screenModel)
        result->setObject(CCString::createWithFormat("%d", static_cast<int>(m_screenModel->id())), "modelId");
    result->setObject(CCString::createWithFormat("%d", attributeCount()), "attributesCount");
    return result;
}

void QZNode::loadConnections(engine::PropertyListView dictionary)
{
    QZModel::loadConnections(dictionary);
    if (!dictionary) return;

    // An id below 1 keeps the current screen. Otherwise the screen is replaced, and an unknown id
    // or a non-screen model leaves null, so m_screenModel holds only a screen or null.
    const int modelId = dictionary.valueForKey("modelId").intValue();
    if (modelId >= 1) {
        QZModel* screen = QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(modelId));
        if (screen && !isScreenModel(screen)) {
            debugLog("[QZNode] skipped modelId %d of %u: %s is not a screen", modelId, id(),
                     screen->classNameRef().c_str());
            screen = nullptr;
        }
        m_screenModel = screen;
        refreshLabels();
    }

    // With equal counts nothing is scanned. With a stored 5 against 2 present, each entry with an
    // unseen name is checked. If its value is a dictionary with a non-empty isAction, it becomes
    // an output and loads its link.
    const int storedCount = dictionary.valueForKey("attributesCount").intValue();
    if (storedCount != attributeCount()) {
        // Names in a set: a file may list any number of outputs.
        std::unordered_set<std::string_view> known;
        for (int i = 0; i < attributeCount(); ++i) known.insert(attributeAt(i)->nameRef());
        const auto entries = dictionary.entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // Inserting the entry's name also skips a second entry of the same name, so the one
            // met first in this backward walk wins.
            if (!known.insert(it->first).second) continue;
            const PropertyListView entry = it->second;
            if (!entry.isDictionary() || !entry.valueForKey("isAction").length()) continue;
            auto* output =
                addAttributeOf<QZPAttributeAction>(it->first, kQZPAttributeAction, 0, nullptr, kQZPLinkOutput);
            if (output) output->loadLinks(entry);
        }
    }
    // This also runs when the counts matched, adding outputs for screen objects the file did not
    // record.
    rebuildOutputs();
}

// A linear search; an input of the same name is passed over.
QZPAttributeAction* QZNode::outputNamed(const std::string& name) const
{
    for (int i = 0; i < attributeCount(); ++i) {
        auto* action = dynamic_cast<QZPAttributeAction*>(attributeAt(i));
        if (action && action->isOutput() && action->nameRef() == name) return action;
    }
    return nullptr;
}

// Because of this guard, repeated rebuildOutputs calls add no duplicates.
void QZNode::addOutputIfMissing(const std::string& name)
{
    if (outputNamed(name)) return;
    addAttribute(name, kQZPAttributeAction, 0, nullptr, kQZPLinkOutput);
}

void QZNode::rebuildOutputs()
{
    if (!m_screenModel) return;
    // One walk over the screen's objects; the outputs still come class by
    // class: navigation buttons, lock buttons, screen jumps, event observers.
    constexpr std::string_view kButton = "QZModelObjectButton", kLockButton = "QZModelObjectLockButton",
                               kJump = "QZModelObjectAssetScreenJump", kObserver = "QZModelObjectEventObserver";
    const std::vector<QZModel*> children =
        screenChildrenOfClasses(m_screenModel, {kButton, kLockButton, kJump, kObserver});
    // Example: navigating button A, non-navigating button B, jump J and observer O give outputs A,
    // J, O, in that order. Outputs take the child's name, so two children with one name share an
    // output.
    for (const std::string_view className : {kButton, kLockButton, kJump, kObserver}) {
        const bool button = className == kButton || className == kLockButton;
        for (QZModel* child : children)
            if (child->isClass(className) && (!button || isNavigationButton(child))) addOutputIfMissing(child->name());
    }
}

void QZNode::unregister()
{
    // The bound screen is unregistered along with the node, before the base.
    if (m_screenModel) m_screenModel->unregister();
    QZModel::unregister();
}

// Subclasses override this so duplicate keeps their class.
QZNode* QZNode::makeSameClass() const { return new QZNode("QZNode", "QZNode"); }

QZModel* QZNode::duplicate()
{
    // The new node goes through the controller's adoptModel before copyAttributes fills it.
    QZModel* copy = QZModelController::sharedInstance()->adoptModel(makeSameClass(), -1);
    copy->copyAttributes(this);
    return copy;
}

// The copy gets its own duplicate of the source's screen, and its outputs are rebuilt from that.
// Each attribute named like the source's attribute i is then moved to index i, so the base copy,
// which pairs by index, pairs same-named attributes. Without a source screen, only the base copy
// runs.
void QZNode::copyAttributes(QZModel* source)
{
    auto* node = dynamic_cast<QZNode*>(source);
    if (node && node->m_screenModel) {
        m_screenModel = node->m_screenModel->duplicate();
        refreshLabels();
        rebuildOutputs();
        for (int i = 0; i < node->attributeCount(); ++i)
            if (QZPAttribute* mine = attributeByName(node->attributeAt(i)->nameRef())) moveAttribute(mine, i);
    }
    QZModel::copyAttributes(source);
}
