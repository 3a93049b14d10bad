#pragma once
// The children of a node, each retained, for walks whose steps may remove
// or add children (an earlier child's update can free a later one).

#include "engine/base/RefPtr.h"
#include "engine/scene/CCNode.h"
#include "screens/NodeChildren.h"

#include <vector>

inline std::vector<engine::RefPtr<engine::CCNode>> retainedChildren(const engine::CCNode* node)
{
    std::vector<engine::RefPtr<engine::CCNode>> children;
    if (!node) return children;
    for (engine::CCNode* child : NodeChildren::list(node)) children.emplace_back(child);
    return children;
}
