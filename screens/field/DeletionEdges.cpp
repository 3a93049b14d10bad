/*
 * Builds the rotated play area and tests the object against the two side edges and the back edge.
 * For each tested edge, a segment through the object's centre, sized by the rectangle, is
 * intersected with the edge line. The object is beyond that edge when the whole segment lies on
 * one side of it.
 */
#include "screens/field/DeletionEdges.h"

#include "objects/QZPFieldGeometry.h"

#include <cmath>

namespace {

// Compared exactly, so only -1 itself switches a test off.
constexpr float kOffMargin = -1;

} // namespace

bool DeletionArea::isBeyond(const engine::CCRect& objectRect) const
{
    // The game direction in radians, negated: 90° gives about −1.5708.
    const float rotation = -gameDirectionDegrees * 0.017453292f;
    const bool testSides = sidesMargin != kOffMargin;
    const bool testBack = backMargin != kOffMargin;
    if (!testSides && !testBack) return false;
    // An edge that is not tested still shapes the area, so it takes its default margin.
    const float sides = testSides ? sidesMargin : 550;
    const float back = testBack ? backMargin : 300;

    const FieldArea area = FieldArea::around(window, shown, back, sides, rotation);
    // Consecutive corners form the tested edges: 0–1 is one side, 1–2 the back and 2–3 the other
    // side; the front edge 3–0 is never formed.
    const engine::CCPoint corners[4] = {
        area.at(area.alongMax, area.acrossMin) - worldPosition,
        area.at(area.alongMin, area.acrossMin) - worldPosition,
        area.at(area.alongMin, area.acrossMax) - worldPosition,
        area.at(area.alongMax, area.acrossMax) - worldPosition,
    };

    const engine::CCPoint middle(objectRect.getMidX(), objectRect.getMidY());
    const float w = objectRect.size.width;
    const float h = objectRect.size.height;
    for (int i = 0; i < 3; ++i) {
        const bool side = i != 1;
        if (side ? !testSides : !testBack) continue;
        // The angles are a quarter turn apart and start a quarter turn before the rotation. Half
        // is scaled by the width on x and the height on y.
        const float a = static_cast<float>(static_cast<double>(rotation) - M_PI / 2 - i * M_PI / 2);
        const engine::CCPoint half(std::cos(a) * w * 0.5f, std::sin(a) * h * 0.5f);
        float s = 0;
        float t = 0;
        // s places the crossing along the segment from middle+half to middle−half. Above 1, both
        // ends lie on one side of the edge line; parallel lines give no crossing and no removal.
        if (engine::ccpLineIntersect(middle + half, middle - half, corners[i], corners[i + 1], &s, &t) && s > 1) {
            return true;
        }
    }
    return false;
}
