#pragma once
// The maths of a background strip: how far the screen edges lie from the
// layer's anchor along its axis, where the strip starts, how long it must be
// and how many tiles cover it. Pure functions, so the layer's layout can be
// checked without images.

#include "engine/base/CCGeometry.h"

namespace background_geometry {

// More tiles than this would only come from a tile step far below a pixel;
// the strip stops there rather than build sprites without end.
constexpr int kMaxTiles = 512;

// Distance from `anchor` to the first design-screen edge (left, top, right,
// bottom in that order) crossed by the segment towards (-1000, y) for a
// negative direction or (2136, y) for 1 or more, turned about the anchor by
// minus `rotation` degrees; 0 when no edge is crossed.
float edgeDistance(const engine::CCPoint& anchor, float rotation, int direction, const engine::CCSize& designSize);

// The strip's start: one scaled tile plus the left edge distance before the
// anchor, turned about it by minus `rotation` degrees.
engine::CCPoint startPosition(const engine::CCPoint& anchor, float rotation, float scaledTileWidth, float left);

// The strip covers three scaled tiles plus both edge distances.
float span(float scaledTileWidth, float left, float right);

// Tiles laid `step` apart until the strip is longer than `span`. A step that
// does not advance gives one tile; never more than kMaxTiles.
int tileCount(float span, float step);

} // namespace background_geometry
