#pragma once
// Small rules of the game field's frame that need no objects: the game-speed
// ramp, the distance a camera movement scores, the magnet's pull and the
// rotation and scale read from a node transform.

#include "engine/base/CCGeometry.h"

namespace FieldMath {

// The game speed after one step: falling by `decay` (never below 0) once
// every character is dead, else rising by `increase` within [min, max]
// (max wins when min lies above it).
float nextGameSpeed(float speed, float decay, float increase, float min, float max);

// How far a camera movement went along the game direction; movement against
// it scores nothing.
float forwardDistance(const engine::CCPoint& direction, const engine::CCPoint& movement);

// Where the magnet draws an object at `position` toward the characters at
// `centre`: objects within 400 units are pulled harder the nearer they are;
// `pulled` is false (position unchanged) beyond that.
engine::CCPoint magnetPull(const engine::CCPoint& position, const engine::CCPoint& centre, bool* pulled);

// Position, rotation (degrees, clockwise as nodes turn) and scale of an
// affine transform a b c d tx ty. The rotation keeps its quadrant (atan2).
struct TransformParts {
    engine::CCPoint position;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};
TransformParts decompose(float a, float b, float c, float d, float tx, float ty);

// Both coordinates are finite numbers.
bool isFinite(const engine::CCPoint& point);

} // namespace FieldMath
