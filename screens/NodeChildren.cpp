/*
 * Copies a node's children into a vector and runs a two-second fade on each child from that copy.
 */
#include "screens/NodeChildren.h"

#include "engine/actions/CCFadeOut.h"
#include "engine/actions/CCRepeat.h"
#include "engine/base/CCArray.h"

namespace NodeChildren {

std::vector<engine::CCNode*> list(const engine::CCNode* node)
{
    std::vector<engine::CCNode*> children;
    // A node with no children array gives an empty list.
    if (node->getChildren())
        for (engine::CCObject* child : *node->getChildren()) children.push_back(static_cast<engine::CCNode*>(child));
    return children;
}

void fadeOut(const engine::CCNode* node)
{
    for (engine::CCNode* child : list(node))
        child->runAction(engine::CCRepeat::create(engine::CCFadeOut::create(2.0f), 1));
}

} // namespace NodeChildren
