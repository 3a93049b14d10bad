/*
 * Keeps a trail's recent points evenly spaced. insert fills the gap between the head and the
 * newest kept point with interpolated points, shifting older points toward the end, where the
 * oldest drop off. drift then moves every non-head point by a common offset plus its own sideways
 * share.
 */
#include "objects/TrailHistory.h"

#include <cmath>

using engine::CCPoint;

void TrailHistory::reset(const CCPoint& head)
{
    points.fill(head);
    offsets.fill(0.0f);
    count = 0;
}

void TrailHistory::insert(float segment, const std::function<float()>& nextOffset)
{
    if (count == 0) {
        points[1] = points[0];
        // The first call copies the head into slot 1, so the spacing check has a previous point to
        // compare against.
        count = 2;
    }
    // A trail of no length has no spacing to keep.
    if (!(segment > 0) || !std::isfinite(segment)) return;
    const CCPoint from = points[1];
    const CCPoint to = points[0];
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // No point is inserted until the head is more than one segment away.
    if (!(d > segment)) return;
    const float ratio = d / segment;
    // With a gap of 25 and a segment of 10, the ratio is 2.5, giving 2 steps and one new point at
    // t = 0.5. A call adds at most 31 points.
    const int steps = ratio >= kMaxSteps ? kMaxSteps : static_cast<int>(ratio);
    // Both ends are kept aside: the head slot is overwritten by every insertion.
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points[0] = CCPoint(from.x + dx * t, from.y + dy * t);
        ++count;
        // Points shift down one slot from the newest in use; once the array is full, the value in
        // slot 39 is overwritten and lost.
        const int last = count < kSlots ? count - 1 : kSlots - 1;
        for (int k = last; k >= 1; --k) {
            points[static_cast<size_t>(k)] = points[static_cast<size_t>(k - 1)];
            offsets[static_cast<size_t>(k)] = offsets[static_cast<size_t>(k - 1)];
        }
        offsets[0] = nextOffset ? nextOffset() : 0.0f;
        // This keeps count at no more than 39, the kMaxInUse limit.
        if (count >= kSlots) count = kSlots - 1;
    }
}

void TrailHistory::drift(const CCPoint& along, const CCPoint& side)
{
    // Starts at 1, so the head never drifts.
    for (int k = 1; k < count; ++k) {
        const float o = offsets[static_cast<size_t>(k)];
        points[static_cast<size_t>(k)] = points[static_cast<size_t>(k)] + along + side * o;
    }
}
