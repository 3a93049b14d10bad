#include "model/catalogue/RectPackNode.h"

#include <vector>

namespace qz {

RectPackNode::RectPackNode(int width, int height) : RectPackNode(0, 0, width, height) {}

RectPackNode::RectPackNode(int x1, int y1, int x2, int y2) : m_area{x1, y1, x2, y2} {}

std::optional<RectPackNode::Cell> RectPackNode::insert(int w, int h)
{
    // Iterative descent: a sheet full of tiny sprites makes a deep tree.
    std::vector<RectPackNode*> pending{this};
    while (!pending.empty()) {
        RectPackNode* node = pending.back();
        pending.pop_back();
        if (node->m_left && node->m_right) {
            pending.push_back(node->m_right.get());
            pending.push_back(node->m_left.get());
            continue;
        }
        const Cell& a = node->m_area;
        if (static_cast<long long>(a.x2) - a.x1 < w || static_cast<long long>(a.y2) - a.y1 < h) continue;
        node->m_left = std::make_unique<RectPackNode>(a.x1 + w, a.y1, a.x2, a.y1 + h);
        node->m_right = std::make_unique<RectPackNode>(a.x1, a.y1 + h, a.x2, a.y2);
        return Cell{a.x1, a.y1, a.x1 + w, a.y1 + h};
    }
    return std::nullopt;
}

} // namespace qz
