/*
 * Lays out a tiled background strip from its anchor point. It finds the distance along the strip's
 * rotated axis to the design screen's edge, the strip's start point, its length, and the number of
 * tiles covering it. Each function takes everything it needs as arguments and keeps no state
 * between calls.
 */
#include "objects/QZPObjectBackgroundGeometry.h"

#include <array>
#include <cmath>

using engine::CCPoint;
using engine::CCSize;

namespace background_geometry {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFarBefore = -1000.0f;
constexpr float kFarAfter = 2136.0f; // the design width 1136 plus 1000

// Rotates counter-clockwise about the pivot; the callers pass minus the rotation in degrees.
CCPoint turnedAbout(const CCPoint& point, const CCPoint& pivot, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const CCPoint d = point - pivot;
    return CCPoint(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c);
}

// Where segment a-b crosses segment c-d, when it does (parallel segments never do).
bool crossing(const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d, CCPoint& at)
{
    // s is the fraction along a-b and t the fraction along c-d; both must lie in [0, 1], ends
    // included. For a(0,0), b(2,0), c(1,-1), d(1,1): the denominator is 4, s and t are 0.5, and
    // the crossing is (1,0).
    const CCPoint r = b - a;
    const CCPoint q = d - c;
    const float denominator = r.x * q.y - r.y * q.x;
    if (denominator == 0) return false;
    const CCPoint ac = c - a;
    const float s = (ac.x * q.y - ac.y * q.x) / denominator;
    const float t = (ac.x * r.y - ac.y * r.x) / denominator;
    if (s < 0 || s > 1 || t < 0 || t > 1) return false;
    at = a + r * s;
    return true;
}

} // namespace

float edgeDistance(const CCPoint& anchor, float rotation, int direction, const CCSize& designSize)
{
    CCPoint far = anchor;
    // Direction 0 leaves `far` at the anchor. The zero-length segment then gives a zero
    // denominator in every test, and the result is 0.
    if (direction < 0) far = CCPoint(kFarBefore, anchor.y);
    if (direction >= 1) far = CCPoint(kFarAfter, anchor.y);
    far = turnedAbout(far, anchor, -rotation * kDegreesToRadians);

    const float w = designSize.width;
    const float h = designSize.height;
    const std::array<std::array<CCPoint, 2>, 4> edges{{{CCPoint(0, 0), CCPoint(0, h)},
                                                       {CCPoint(0, h), CCPoint(w, h)},
                                                       {CCPoint(w, h), CCPoint(w, 0)},
                                                       {CCPoint(w, 0), CCPoint(0, 0)}}};
    // The first crossing in the order left, top, right, bottom decides the distance.
    for (const auto& edge : edges) {
        CCPoint at;
        if (crossing(anchor, far, edge[0], edge[1], at)) {
            const CCPoint d = at - anchor;
            return std::sqrt(d.x * d.x + d.y * d.y);
        }
    }
    return 0;
}

CCPoint startPosition(const CCPoint& anchor, float rotation, float scaledTileWidth, float left)
{
    // Anchor (500, 100) with a tile width of 200 and left 300 at rotation 0 gives (0, 100).
    const CCPoint start(anchor.x - (scaledTileWidth + left), anchor.y);
    return turnedAbout(start, anchor, -rotation * kDegreesToRadians);
}

float span(float scaledTileWidth, float left, float right)
{
    // A tile width of 200 with left 300 and right 400 gives 1300.
    return scaledTileWidth * 3 + left + right;
}

int tileCount(float span, float step)
{
    int count = 0;
    float x = 0;
    // The do-while always counts one tile, and stopping needs x to exceed the span. A step of 1300
    // over a span of 1300 gives 2 tiles; a step of 100 gives 14.
    do {
        ++count;
        x += step;
    } while (step > 0 && count < kMaxTiles && !(x > span));
    return count;
}

} // namespace background_geometry
