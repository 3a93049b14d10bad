#pragma once
// The point history of a trail as plain data: index 0 is the head, older
// points follow. When the head ran ahead by more than one segment, evenly
// spaced points are inserted between the saved end points (the second point
// and the old head), at most 31 per step; at most 39 points are kept.

#include "engine/base/CCGeometry.h"

#include <array>
#include <functional>

class TrailHistory {
public:
    static constexpr int kCapacity = 40;
    static constexpr int kMaxInUse = kCapacity - 1;
    static constexpr int kMaxSplits = 32;

    // Every point at p, nothing in use.
    void reset(const engine::CCPoint& p);
    // The first step: the second point takes the head's place.
    void start();
    // Inserts the points for a head that moved; `offset` gives the sideways
    // drift of each new point. Nothing with a segment of 0 or less.
    void insert(float segment, const std::function<float()>& offset);
    // Every point but the head moves by its offset times `side` plus `drift`.
    void drift(const engine::CCPoint& drift, const engine::CCPoint& side);

    int count() const { return m_count; }
    const engine::CCPoint& point(int i) const { return m_points[static_cast<size_t>(i)]; }
    float offset(int i) const { return m_offsets[static_cast<size_t>(i)]; }
    void setHead(const engine::CCPoint& p) { m_points[0] = p; }

    // 2 vertices per point but the last, at most 2 x 39: a strip from the head
    // (width startWidth) to the tail (endWidth). `f` shifts the texture
    // and width along the strip. A segment of no length keeps the side of
    // the segment before it, so no vertex is ever NaN. Returns the count.
    static constexpr int kMaxVertices = 80;
    int strip(float startWidth, float endWidth, float f, engine::CCPoint* positions, engine::CCPoint* texCoords) const;

private:
    std::array<engine::CCPoint, kCapacity> m_points{};
    std::array<float, kCapacity> m_offsets{};
    int m_count = 0;
};
