/*
 * Out-of-line geometry built on CCPoint's operators and getLength; the rect tests use the min and
 * max edges, so they include the edges, and a rect of negative size contains no point.
 */
#include "engine/base/CCGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const CCPoint CCPointZero;
const CCSize CCSizeZero;
const CCRect CCRectZero;

float CCPoint::getLength() const { return std::sqrt(x * x + y * y); }

bool CCRect::containsPoint(const CCPoint& p) const
{
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& r) const
{
    // Rects that only touch along an edge count as intersecting.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

float ccpLength(const CCPoint& p) { return p.getLength(); }

float ccpDistance(const CCPoint& a, const CCPoint& b) { return (a - b).getLength(); }

CCPoint ccpNormalize(const CCPoint& p)
{
    const float length = p.getLength();
    // A zero vector gives (1, 0) rather than a division by zero.
    return length == 0 ? CCPoint(1, 0) : p / length;
}

// alpha is not clamped: 0 gives a, 1 gives b, and 2 extrapolates past b.
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) { return a * (1.f - alpha) + b * alpha; }

CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b) { return (a + b) * 0.5f; }

CCPoint ccpRotateByAngle(const CCPoint& p, const CCPoint& pivot, float radians)
{
    const CCPoint d = p - pivot;
    const float c = std::cos(radians), s = std::sin(radians);
    return pivot + CCPoint(d.x * c - d.y * s, d.x * s + d.y * c);
}

float ccpToAngle(const CCPoint& p) { return std::atan2(p.y, p.x); }

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S, float* T)
{
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    const float BAx = B.x - A.x, BAy = B.y - A.y;
    const float DCx = D.x - C.x, DCy = D.y - C.y;
    const float ACx = A.x - C.x, ACy = A.y - C.y;
    const float denom = DCy * BAx - DCx * BAy;
    if (denom == 0) return false; // parallel or collinear
    // Example: A(0,0), B(2,0), C(1,-1), D(1,1) give denom 4 and S = T = 0.5, the point (1,0);
    // values outside 0..1 lie beyond the segments.
    if (S) *S = (DCx * ACy - DCy * ACx) / denom;
    if (T) *T = (BAx * ACy - BAy * ACx) / denom;
    return true;
}

float clampf(float value, float minInclusive, float maxInclusive)
{
    // Reversed bounds are swapped: clampf(12, 10, 0) gives 10.
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    return std::min(std::max(value, minInclusive), maxInclusive);
}

} // namespace engine
