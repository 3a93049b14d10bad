/*
 * Keeps an ordered, duplicate-free list of child models that it does not retain, and writes and
 * reads that list as the "components" entry of its connections. addChild and insertChild refuse
 * null, the compound itself and a model already listed, and point the child's parent compound
 * here. removeChild clears that link only while it still points here. On load, ids are resolved
 * through the shared QZModelController, so children must already be registered there.
 */
#include "model/framework/QZModelCompound.h"

#include "engine/base/Base.h"
#include "model/framework/QZModelController.h"

#include <algorithm>

using namespace engine;

QZModelCompound::QZModelCompound(std::string_view className, std::string_view name) : QZModel(className, name) {}

QZModelCompound::~QZModelCompound() = default;

// rfind from position 0 only tests whether the class name starts with "QZModelComponent".
bool QZModelCompound::isComponentModel(const QZModel* model)
{
    return model && model->classNameRef().rfind("QZModelComponent", 0) == 0;
}

bool QZModelCompound::hasChild(const QZModel* child) const
{
    return std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}

CCDictionary* QZModelCompound::connectionsDictionary()
{
    CCDictionary* result = QZModel::connectionsDictionary();
    if (!m_children.empty()) {
        // Children are written by id as decimal text in list order; with no children the key is
        // left out.
        CCArray* ids = CCArray::createWithCapacity(static_cast<unsigned int>(m_children.size()));
        for (QZModel* child : m_children) ids->addObject(CCString::createWithFormat("%u", child->id()));
        result->setObject(ids, "components");
    }
    return result;
}

void QZModelCompound::loadConnections(engine::PropertyListView dictionary)
{
    QZModel::loadConnections(dictionary);
    if (!dictionary) return;
    const PropertyListView ids = dictionary.objectForKey("components");
    if (!ids) return;
    if (!ids.isArray()) {
        debugLog("[QZModelCompound] skipped components of %u: not an array", id());
        return;
    }
    QZModelController* store = QZModelController::sharedInstance();
    for (const PropertyListView element : ids) {
        if (!element.isText()) {
            debugLog("[QZModelCompound] skipped a component of %u: not an id", id());
            continue;
        }
        // An id that no registered model holds gives null here, which addChild ignores. Unknown
        // ids therefore drop silently, while models of a wrong class are logged and skipped.
        QZModel* child = store->modelById(element.text().uintValue());
        if (child && !isComponentModel(child)) {
            debugLog("[QZModelCompound] skipped component %u of %u: %s is not a component", child->id(), id(),
                     child->classNameRef().c_str());
            continue;
        }
        addChild(child);
    }
}

void QZModelCompound::addChild(QZModel* child)
{
    if (!child || child == this || hasChild(child)) return;
    m_children.push_back(child);
    child->setParentCompound(this);
}

void QZModelCompound::insertChild(QZModel* child, int position)
{
    if (!child || child == this || hasChild(child)) return;
    const long long slots = static_cast<long long>(m_children.size()) + 1;
    // Example with three children: slots is 4, so position -1 gives -1 % 4 = -1, shifted to 3 (the
    // end), and position 5 gives 1. The 64-bit arithmetic keeps the modulo right for any int
    // position.
    long long slot = static_cast<long long>(position) % slots;
    if (slot < 0) slot += slots;
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(slot), child);
    child->setParentCompound(this);
}

void QZModelCompound::removeChild(QZModel* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    if (child->parentCompound() == this) child->setParentCompound(nullptr);
}

QZModel* QZModelCompound::childByClass(std::string_view className) const
{
    for (QZModel* child : m_children)
        if (child->isClass(className)) return child;
    return nullptr;
}

void QZModelCompound::duplicateChildrenOf(const QZModelCompound* other)
{
    if (!other) return;
    // The list is copied first because other may be this compound, and addChild appends to the
    // very vector that would be walked.
    const std::vector<QZModel*> source = other->m_children;
    for (QZModel* child : source) addChild(child->duplicate());
}
