#include "objects/TrailHistory.h"

#include <algorithm>
#include <cmath>

using engine::CCPoint;

void TrailHistory::reset(const CCPoint& p)
{
    m_points.fill(p);
    m_offsets.fill(0);
    m_count = 0;
}

void TrailHistory::start()
{
    if (m_count != 0) return;
    m_points[1] = m_points[0];
    m_count = 2;
}

void TrailHistory::insert(float segment, const std::function<float()>& offset)
{
    if (!(segment > 0) || m_count < 2) return;
    const float d = m_points[0].getDistance(m_points[1]);
    if (!(d > segment)) return;
    const int m = static_cast<int>(std::min(d / segment, static_cast<float>(kMaxSplits)));
    // Saved before the loop: the history shifts under the insertions.
    const CCPoint from = m_points[1];
    const CCPoint to = m_points[0];
    for (int i = 1; i < m; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m);
        m_points[0] = from + (to - from) * t;
        m_count = std::min(m_count + 1, kCapacity);
        for (int j = m_count - 1; j >= 1; --j) {
            m_points[static_cast<size_t>(j)] = m_points[static_cast<size_t>(j - 1)];
            m_offsets[static_cast<size_t>(j)] = m_offsets[static_cast<size_t>(j - 1)];
        }
        m_offsets[0] = offset ? offset() : 0.0f;
        if (m_count >= kCapacity) m_count -= 1;
    }
}

void TrailHistory::drift(const CCPoint& drift, const CCPoint& side)
{
    for (int i = 1; i < m_count; ++i) {
        CCPoint& p = m_points[static_cast<size_t>(i)];
        p = p + drift + side * m_offsets[static_cast<size_t>(i)];
    }
}

int TrailHistory::strip(float startWidth, float endWidth, float f, CCPoint* positions, CCPoint* texCoords) const
{
    int n = 0;
    CCPoint normal(0, 0);
    for (int i = 0; i + 1 < m_count && n + 2 <= kMaxVertices; ++i) {
        const CCPoint along = m_points[static_cast<size_t>(i)] - m_points[static_cast<size_t>(i + 1)];
        const float length = along.getLength();
        if (length > 0 && std::isfinite(length)) normal = CCPoint(-along.y / length, along.x / length);
        const float v = static_cast<float>(i) / static_cast<float>(kMaxInUse) - f;
        const float w = startWidth * (1 - v) + endWidth * v;
        positions[n] = m_points[static_cast<size_t>(i)] + normal * w;
        texCoords[n] = CCPoint(v, 0);
        positions[n + 1] = m_points[static_cast<size_t>(i)] - normal * w;
        texCoords[n + 1] = CCPoint(v, 1);
        n += 2;
    }
    return n;
}
