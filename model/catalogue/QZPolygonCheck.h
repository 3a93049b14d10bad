#pragma once

#include <box2d/b2_math.h>

// Box2D 2.4 aborts inside b2PolygonShape::Set (and later in the mass
// computation) when the outline is degenerate. This check runs the same
// welding, hull and area steps without asserting, so callers can turn a bad
// outline into "no shape" instead of a crash.
namespace QZPolygonCheck {

// True when b2PolygonShape::Set accepts these vertices: 3 to 8 finite
// vertices whose convex hull has at least 3 corners, edges longer than
// Box2D's epsilon and an area above it.
bool isAcceptedByBox2D(const b2Vec2* vertices, int count);

// Two of the first min(count, 8) vertices lie closer than 0.05 (squared
// distance below 0.0025).
bool hasCloseVertices(const b2Vec2* vertices, int count);

} // namespace QZPolygonCheck

