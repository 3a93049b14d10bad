/*
 * Plain float value types for points, sizes and rects with their operators, plus free helpers in
 * the older ccp style that mostly forward to those operators. Equality compares floats exactly, so
 * results of arithmetic that should match may not. A rect is an origin and a size, with its edges
 * derived on each call.
 */
#pragma once

namespace engine {

struct CCPoint {
    float x = 0;
    float y = 0;

    CCPoint() = default;
    CCPoint(float px, float py) : x(px), y(py) {}

    CCPoint operator+(const CCPoint& o) const { return {x + o.x, y + o.y}; }
    CCPoint operator-(const CCPoint& o) const { return {x - o.x, y - o.y}; }
    CCPoint operator-() const { return {-x, -y}; }
    CCPoint operator*(float s) const { return {x * s, y * s}; }
    CCPoint operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const CCPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CCPoint& o) const { return !(*this == o); }
    bool equals(const CCPoint& o) const { return *this == o; }
    float getLength() const;
    // Same result as ccpDistance.
    float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }
};

struct CCSize {
    float width = 0;
    float height = 0;

    CCSize() = default;
    CCSize(float w, float h) : width(w), height(h) {}
    bool operator==(const CCSize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const CCSize& o) const { return !(*this == o); }
    bool equals(const CCSize& o) const { return *this == o; }
};

struct CCRect {
    CCPoint origin;
    CCSize size;

    CCRect() = default;
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    // The edges assume a non-negative size; with width -2, getMaxX lies left of getMinX.
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    bool containsPoint(const CCPoint& p) const;
    bool intersectsRect(const CCRect& r) const;
    bool operator==(const CCRect& o) const { return origin == o.origin && size == o.size; }
    bool equals(const CCRect& o) const { return *this == o; }
};

inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCSize CCSizeMake(float w, float h) { return CCSize(w, h); }
inline CCRect CCRectMake(float x, float y, float w, float h) { return CCRect(x, y, w, h); }
// Defined in CCGeometry.cpp; every field is zero by its default.
extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& a, float s) { return a * s; }
inline CCPoint ccpNeg(const CCPoint& a) { return -a; }
// Zero for perpendicular vectors; positive when they point the same way within 90 degrees.
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.x * b.x + a.y * b.y; }
// The z part of the 3D cross product: positive when b turns counterclockwise from a, as ccp(1,0)
// to ccp(0,1) gives 1.
inline float ccpCross(const CCPoint& a, const CCPoint& b) { return a.x * b.y - a.y * b.x; }
float ccpLength(const CCPoint& p);
float ccpDistance(const CCPoint& a, const CCPoint& b);
CCPoint ccpNormalize(const CCPoint& p);
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha);
CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b);
CCPoint ccpRotateByAngle(const CCPoint& p, const CCPoint& pivot, float radians);
// Angle from the positive x axis through atan2, in the range -pi to pi; ccp(0,1) gives pi/2.
float ccpToAngle(const CCPoint& p);
// Intersection of the lines A-B and C-D: false for parallel (or degenerate)
// lines, else the hit point is A + S (B - A) = C + T (D - C).
bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S, float* T);
// The bounds may come in either order.
float clampf(float value, float minInclusive, float maxInclusive);

// Plain multiplying factors; the argument is parenthesised, so CC_DEGREES_TO_RADIANS(a + b)
// converts the whole sum.
#define CC_DEGREES_TO_RADIANS(a) ((a) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(a) ((a) * 57.29577951f)

} // namespace engine
