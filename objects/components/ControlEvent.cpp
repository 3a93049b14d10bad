/*
 * Reads a control-event token into prefix, control name and index, subscribes a component to the
 * hub actions that token calls for, and checks whether an input's sender is the named control. The
 * component parses the token once, subscribes once, and then calls isSentBy from each handler,
 * because the hub subscription itself uses no filter.
 */
#include "objects/components/ControlEvent.h"

#include "engine/scene/CCNode.h"
#include "model/framework/QZModel.h"
#include "objects/components/ComponentParts.h"

ControlEvent::ControlEvent(const std::string& token)
{
    // The token is split at dashes into these three parts in order, and anything after a third
    // dash is dropped. For example, "kButton-Jump-0" gives prefix "kButton", name "Jump" and index
    // "0", while "kSwipe-Up" leaves the index empty.
    std::string* parts[] = {&m_prefix, &m_name, &m_index};
    size_t start = 0;
    for (std::string* part : parts) {
        if (start > token.size()) break;
        const size_t dash = token.find('-', start);
        *part = token.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
}

void ControlEvent::subscribe(engine::CCObject* target, QZPInputSelector pressed, QZPInputSelector released) const
{
    // Only the first character of a swipe index is read, so "2x" counts as direction 2.
    if (m_prefix == "kButton" || m_prefix == "kSwitch") {
        const bool sideA = m_index == "0";
        ComponentParts::subscribe(target, kInputControllerActionButton, sideA ? pressed : released);
        ComponentParts::subscribe(target, kInputControllerActionButtonReleased, sideA ? released : pressed);
    } else if (m_prefix == "kSwipe" && !m_index.empty() && m_index[0] >= '0' && m_index[0] <= '3') {
        ComponentParts::subscribe(target, kInputSwipeLeft + (m_index[0] - '0'), pressed);
    }
}

bool ControlEvent::isSentBy(const engine::CCObject* sender) const
{
    const auto* node = dynamic_cast<const engine::CCNode*>(sender);
    // Any of the three control classes with the token's name passes this check; the class is not
    // compared with the prefix.
    const auto* model = node ? dynamic_cast<const QZModel*>(node->getUserObject()) : nullptr;
    if (!model) return false;
    if (!model->isClass("QZModelObjectButtonControl") && !model->isClass("QZModelObjectButtonSwitch") &&
        !model->isClass("QZModelObjectSwipeControl")) {
        return false;
    }
    return model->name() == m_name;
}
