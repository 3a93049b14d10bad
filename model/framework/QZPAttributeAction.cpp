/*
 * Keeps two-sided action links. An output's m_links holds at most its target; an input's m_links
 * holds every output aimed at it. link calls itself on the other end to write the reverse entry.
 * unlinkAll and removeSource clear both sides. When an input's sources change and auto refresh is
 * on, UI button choices are refreshed. Links are saved as target model id plus attribute name.
 */
#include "model/framework/QZPAttributeAction.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZNodeUI.h"

#include <algorithm>

using namespace engine;

QZPAttributeAction::QZPAttributeAction(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeAction, option) {}

QZPAttributeAction::~QZPAttributeAction()
{
    // Drop both sides quietly so no end ever refers to a freed attribute; the
    // choice lists are rebuilt by whoever changes the graph next.
    std::vector<QZPAttributeAction*> links;
    links.swap(m_links);
    for (QZPAttributeAction* other : links) {
        auto& theirs = other->m_links;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    }
}

QZPAttributeAction* QZPAttributeAction::target() const
{
    return isOutput() && !m_links.empty() ? m_links.front() : nullptr;
}

bool QZPAttributeAction::isLinkedTo(const QZPAttribute* attribute) const
{
    return std::find(m_links.begin(), m_links.end(), attribute) != m_links.end();
}

void QZPAttributeAction::refreshScreenGraphChoices() const
{
    if (QZModelController::isAutoRefreshOn()) QZNodeUI::refreshAllButtonChoices();
}

// Either closed end, two outputs or two inputs never link. Trace for output O and input I:
// O.link(I) drops O's old target, stores I, then calls I.link(O). That stores O and calls
// O.link(I), which stops because target() is already I. Starting from I.link(O) ends the same way,
// with O dropping any earlier target.
void QZPAttributeAction::link(QZPAttributeAction* other)
{
    if (!other || other == this || !m_linkEnabled || !other->m_linkEnabled) return;
    if (isOutput()) {
        if (target() == other || other->isOutput()) return;
        unlinkAll();
        m_links.push_back(other);
        other->link(this);
        return;
    }
    if (!other->isOutput() || isLinkedTo(other)) return;
    m_links.push_back(other);
    other->link(this);
    refreshScreenGraphChoices();
}

void QZPAttributeAction::removeSource(QZPAttributeAction* output)
{
    // Only an input acts here. The output's list is cleared whole, since it holds just this input.
    if (isOutput() || !output || !isLinkedTo(output)) return;
    m_links.erase(std::remove(m_links.begin(), m_links.end(), output), m_links.end());
    output->m_links.clear();
    refreshScreenGraphChoices();
}

void QZPAttributeAction::unlinkAll()
{
    // An output clears itself first; the old input then still lists it, so removeSource removes it
    // and refreshes.
    if (isOutput()) {
        QZPAttributeAction* old = target();
        if (!old) return;
        m_links.clear();
        old->removeSource(this);
        return;
    }
    std::vector<QZPAttributeAction*> sources;
    sources.swap(m_links);
    // An input empties every source's list, leaving each of those outputs without a target.
    for (QZPAttributeAction* output : sources) output->m_links.clear();
    refreshScreenGraphChoices();
}

void QZPAttributeAction::loadLinks(engine::PropertyListView entry)
{
    QZPAttribute::loadLinks(entry);
    // Only outputs restore links; an id below 1 or an unknown model leaves the output unlinked.
    if (!entry || !isOutput()) return;
    const int id = entry.valueForKey("connectedModelId").intValue();
    if (id < 1) return;
    QZModel* targetModel = QZModelController::sharedInstance()->modelById(static_cast<unsigned int>(id));
    if (!targetModel) return;

    QZPAttributeAction* input = nullptr;
    const engine::PropertyListText attributeName = entry.valueForKey("attributeName");
    // A saved name wins; the index is used only without one, and an index below 1 is ignored. The
    // cast drops non-action attributes.
    if (attributeName.length()) {
        for (int i = 0; i < targetModel->attributeCount(); ++i) {
            QZPAttribute* attribute = targetModel->attributeAt(i);
            if (attribute->kind() == kQZPAttributeAction && attribute->nameRef() == attributeName.string()) {
                input = dynamic_cast<QZPAttributeAction*>(attribute);
                break;
            }
        }
    } else {
        const int index = entry.valueForKey("connectedAttrIndex").intValue();
        if (index < 1) return;
        input = dynamic_cast<QZPAttributeAction*>(targetModel->attributeAt(index));
    }
    if (input) link(input);
}

CCDictionary* QZPAttributeAction::linksDictionary() const
{
    CCDictionary* result = QZPAttribute::linksDictionary();
    QZPAttributeAction* to = target();
    // A disabled attribute gives null; an output without a target gives an empty dictionary.
    if (!result || !to) return result;
    const int targetId = to->model() ? static_cast<int>(to->model()->id()) : 0;
    result->setObject(CCString::createWithFormat("%d", targetId), "connectedModelId");
    result->setObject(CCString::create(to->nameRef()), "attributeName");
    // QZNode::loadConnections reads this key to recognise saved outputs.
    result->setObject(CCString::create("true"), "isAction");
    return result;
}

void QZPAttributeAction::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributeAction*>(source);
    if (!other || !other->isOutput() || !isOutput()) return;
    // The copy links to the same input as the source's output, so both outputs then target it.
    if (QZPAttributeAction* to = other->target()) link(to);
}
