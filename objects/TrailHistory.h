#pragma once
// The position history of a trail as plain data and pure steps, so the
// spacing rules can be checked without a scene. Points are pixels in the
// layer's coordinates; index 0 is the head. At most 39 points are in use.

#include "engine/base/CCGeometry.h"

#include <array>
#include <functional>

struct TrailHistory {
    static constexpr int kSlots = 40;
    static constexpr int kMaxInUse = kSlots - 1;
    // Insertions per step are capped: a head that jumps far leaves a coarser ribbon.
    static constexpr int kMaxSteps = 32;

    std::array<engine::CCPoint, kSlots> points{};
    std::array<float, kSlots> offsets{};
    int count = 0;

    // Every slot takes the head; nothing in use yet.
    void reset(const engine::CCPoint& head);
    // The first step starts with two points; then, when the head (point 0)
    // is more than `segment` from point 1, points are inserted evenly on the
    // line between them. `nextOffset` gives the sideways drift of each new point.
    void insert(float segment, const std::function<float()>& nextOffset);
    // Moves every point after the head by `along` plus `side` times its own offset.
    void drift(const engine::CCPoint& along, const engine::CCPoint& side);
};
