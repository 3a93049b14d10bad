#pragma once

#include "engine/scene/CCNode.h"

#include <vector>

namespace NodeChildren {

// A copy of a node's children, safe to walk while they change.
std::vector<engine::CCNode*> list(const engine::CCNode* node);

// Fades every child out over two seconds (the auto-hide of screen objects).
void fadeOut(const engine::CCNode* node);

} // namespace NodeChildren
