#include "screens/field/DeletionEdges.h"

#include <cmath>

namespace {

constexpr float kOffMargin = -1;

engine::CCPoint corner(const engine::CCPoint& centre, float dx, float dy, float rotation, const engine::CCPoint& shift)
{
    return engine::ccpRotateByAngle(engine::CCPoint(centre.x + dx, centre.y + dy), centre, rotation) - shift;
}

} // namespace

bool DeletionArea::isBeyond(const engine::CCRect& objectRect) const
{
    const float rotation = -gameDirectionDegrees * 0.017453292f;
    const bool testSides = sidesMargin != kOffMargin;
    const bool testBack = backMargin != kOffMargin;
    if (!testSides && !testBack) return false;
    const float sides = testSides ? sidesMargin : 550;
    const float back = testBack ? backMargin : 300;

    const engine::CCPoint centre(window.width / 2, window.height / 2);
    const float hh = window.height / 2 + sides;
    const float hw = window.width / 2 + back;
    const engine::CCPoint corners[4] = {
        corner(centre, hw, -hh, rotation, worldPosition),
        corner(centre, -hw, -hh, rotation, worldPosition),
        corner(centre, -hw, hh, rotation, worldPosition),
        corner(centre, hw, hh, rotation, worldPosition),
    };

    const engine::CCPoint middle(objectRect.getMidX(), objectRect.getMidY());
    const float w = objectRect.size.width;
    const float h = objectRect.size.height;
    for (int i = 0; i < 3; ++i) {
        const bool side = i != 1;
        if (side ? !testSides : !testBack) continue;
        const float a = static_cast<float>(static_cast<double>(rotation) - M_PI / 2 - i * M_PI / 2);
        const engine::CCPoint half(std::cos(a) * w * 0.5f, std::sin(a) * h * 0.5f);
        float s = 0;
        float t = 0;
        if (engine::ccpLineIntersect(middle + half, middle - half, corners[i], corners[i + 1], &s, &t) && s > 1) {
            return true;
        }
    }
    return false;
}
