/*
 * Repeats the validation steps of b2PolygonShape::Set as plain checks: it rejects bad counts and
 * non-finite coordinates, welds near-duplicate points, wraps a convex hull, then tests edge
 * lengths and area. Each step that finds the outline degenerate returns false instead of
 * asserting. hasCloseVertices is a separate test with a fixed 0.05 distance.
 */
#include "model/catalogue/QZPolygonCheck.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <cmath>

namespace QZPolygonCheck {

namespace {

// Signed area of a closed outline, triangulated from its first vertex in the
// order and precision that Box2D uses for the centroid and the mass.
float hullArea(const b2Vec2* vs, int count)
{
    const b2Vec2 s = vs[0];
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p1 = vs[0] - s;
        const b2Vec2 p2 = vs[i] - s;
        // The last triangle closes back to the first vertex. The triangles that include vs[0]
        // itself add zero area.
        const b2Vec2 p3 = i + 1 < count ? vs[i + 1] - s : vs[0] - s;
        const b2Vec2 e1 = p2 - p1;
        const b2Vec2 e2 = p3 - p1;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

} // namespace

bool isAcceptedByBox2D(const b2Vec2* vertices, int count)
{
    if (!vertices || count < 3 || count > b2_maxPolygonVertices) return false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y)) return false;
    }

    // Weld points that Box2D would merge.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            if (b2DistanceSquared(vertices[i], ps[j]) < weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps[n++] = vertices[i];
    }
    if (n < 3) return false;

    // Gift wrapping from the right-most (then lowest) point, as Box2D does.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        // Ties on x go to the lower y, so exactly one start point is chosen.
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return false; // Box2D asserts here
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate must differ from the current hull point, so a candidate equal to ih is
            // replaced by j.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            // A negative cross product puts v clockwise of r, so j becomes the candidate. On a
            // collinear tie the farther point wins, which drops middle points of a straight edge.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;

    b2Vec2 hullVertices[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) hullVertices[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = hullVertices[i + 1 < m ? i + 1 : 0] - hullVertices[i];
        // The negated comparison also rejects NaN edge lengths.
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    }
    const float area = hullArea(hullVertices, m);
    // A hull wrapped this way gives a positive area, which must exceed b2_epsilon and be finite.
    return std::isfinite(area) && area > b2_epsilon;
}

bool hasCloseVertices(const b2Vec2* vertices, int count)
{
    // Only the first 8 vertices are compared, each pair once.
    const int n = count < b2_maxPolygonVertices ? count : b2_maxPolygonVertices;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (b2DistanceSquared(vertices[i], vertices[j]) < 0.0025f) return true;
        }
    }
    return false;
}

} // namespace QZPolygonCheck

