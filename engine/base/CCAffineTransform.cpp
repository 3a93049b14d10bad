/*
 * Implements the 2D affine helpers on the x' = a x + c y + tx form. Translate, Rotate and Scale
 * return t with the new step applied to the point before t, and Invert undoes a transform unless
 * it is singular.
 */
#include "engine/base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity() { return CCAffineTransform{}; }

CCPoint CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t)
{
    return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

CCSize CCSizeApplyAffineTransform(const CCSize& s, const CCAffineTransform& t)
{
    // A size is a vector, so translation is left out; a flip or rotation can make a side negative,
    // as a = -1 turns width 3 into -3.
    return CCSize(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t)
{
    // Rotation can put any corner at an extreme, so all four are mapped and bounded: a 90 degree
    // turn (a=0, b=1, c=-1, d=0) maps rect (0,0,2,1) to corners (0,0), (0,2), (-1,0), (-1,2),
    // giving rect (-1,0,1,2).
    const CCPoint corners[4] = {
        CCPointApplyAffineTransform(CCPoint(rect.getMinX(), rect.getMinY()), t),
        CCPointApplyAffineTransform(CCPoint(rect.getMaxX(), rect.getMinY()), t),
        CCPointApplyAffineTransform(CCPoint(rect.getMinX(), rect.getMaxY()), t),
        CCPointApplyAffineTransform(CCPoint(rect.getMaxX(), rect.getMaxY()), t),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty)
{
    return CCAffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float radians)
{
    const float s = std::sin(radians), c = std::cos(radians);
    return CCAffineTransform{t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy)
{
    return CCAffineTransform{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    if (determinant == 0) return t; // not invertible: leave it as it is
    // Example: a = d = 2, tx = 4 gives determinant 4, a' = 0.5 and tx' = -2, so x = 6 maps back to
    // 1.
    const float inv = 1.f / determinant;
    return CCAffineTransform{inv * t.d,
                             -inv * t.b,
                             -inv * t.c,
                             inv * t.a,
                             inv * (t.c * t.ty - t.d * t.tx),
                             inv * (t.b * t.tx - t.a * t.ty)};
}

} // namespace engine
