/*
 * Packs rectangles into a sheet: insert claims the first leaf, depth first, whose area fits the
 * item, and splits it into the row right of the item and the area below.
 */
#include "model/catalogue/RectPackNode.h"

#include <vector>

RectPackNode::RectPackNode(double width, double height) : RectPackNode(0, 0, width, height) {}

RectPackNode::RectPackNode(double x1, double y1, double x2, double y2) : m_area{x1, y1, x2, y2} {}

std::optional<RectPackNode::Cell> RectPackNode::insert(double w, double h)
{
    // Iterative descent: a sheet full of tiny sprites makes a deep tree.
    std::vector<RectPackNode*> pending{this};
    while (!pending.empty()) {
        RectPackNode* node = pending.back();
        pending.pop_back();
        // A split node has no free area of its own; right goes on the stack first so that the left
        // row pops first.
        if (node->m_left && node->m_right) {
            pending.push_back(node->m_right.get());
            pending.push_back(node->m_left.get());
            continue;
        }
        const Cell& a = node->m_area;
        if (a.x2 - a.x1 < w || a.y2 - a.y1 < h) continue;
        // For a 100x100 leaf and a 30x20 item, left covers x 30 to 100 and y 0 to 20, and right
        // covers y 20 to 100 across the full width.
        node->m_left = std::make_unique<RectPackNode>(a.x1 + w, a.y1, a.x2, a.y1 + h);
        node->m_right = std::make_unique<RectPackNode>(a.x1, a.y1 + h, a.x2, a.y2);
        return Cell{a.x1, a.y1, a.x1 + w, a.y1 + h};
    }
    return std::nullopt;
}

