#pragma once

#include <memory>
#include <optional>

// A free area of an atlas sheet in the packing tree: a leaf until an item is
// placed in it, then split into the rest of the item's row (left) and the
// area below that row (right).
class RectPackNode {
public:
    struct Cell {
        double x1, y1, x2, y2;
    };

    RectPackNode(double width, double height);
    RectPackNode(double x1, double y1, double x2, double y2);

    // The cell given to an item of w x h, or nothing when no free area fits it.
    // Depth first, the row to the right before the area below.
    std::optional<Cell> insert(double w, double h);

private:
    Cell m_area;
    std::unique_ptr<RectPackNode> m_left;
    std::unique_ptr<RectPackNode> m_right;
};

