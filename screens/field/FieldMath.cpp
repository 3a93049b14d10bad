/*
 * Stateless helpers; each takes plain values and returns a value.
 */
#include "screens/field/FieldMath.h"

#include <cmath>

namespace FieldMath {

float nextGameSpeed(float speed, float decay, float increase, float min, float max)
{
    // Any positive decay replaces the ramp: speed 5 with decay 2 gives 3, then 1, then 0, and min
    // is never applied.
    if (decay > 0) {
        speed -= decay;
        return speed < 0 ? 0 : speed;
    }
    speed += increase;
    if (speed < min) speed = min;
    if (speed > max) speed = max;
    return speed;
}

float forwardDistance(const engine::CCPoint& direction, const engine::CCPoint& movement)
{
    const float d = engine::ccpDot(direction, movement);
    return d > 0 ? d : 0;
}

engine::CCPoint magnetPull(const engine::CCPoint& position, const engine::CCPoint& centre, bool* pulled)
{
    constexpr float kReach = 400;
    const float d = engine::ccpDistance(position, centre);
    if (pulled) *pulled = d < kReach;
    // The negated test also returns a NaN distance unchanged, with pulled false.
    if (!(d < kReach)) return position;
    const float near = 1 - d / kReach;
    // Worked: at d 200, near is 0.5 and the factor is 1 − 0.125 = 0.875, so a point 200 away moves
    // to 175 away; at d 0 it lands on the centre.
    return centre + (position - centre) * (1 - near * near * near);
}

TransformParts decompose(float a, float b, float c, float d, float tx, float ty)
{
    TransformParts parts;
    parts.position = engine::CCPoint(tx, ty);
    // Degrees per radian times atan2(−b, a): a 0 with b 1 gives −90.
    parts.rotation = static_cast<float>(57.29578 * std::atan2(-static_cast<double>(b), static_cast<double>(a)));
    // The scales are column lengths, so they are never negative.
    parts.scaleX = std::sqrt(a * a + b * b);
    parts.scaleY = std::sqrt(c * c + d * d);
    return parts;
}

bool isFinite(const engine::CCPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace FieldMath
