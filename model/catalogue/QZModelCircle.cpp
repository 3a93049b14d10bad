/*
 * A polygon limited to two points, a centre and a rim point, whose edits keep that shape.
 */
#include "model/catalogue/QZModelCircle.h"

using engine::CCPoint;

QZModelCircle::QZModelCircle() : QZModelPolygon("QZModelCircle") {}

QZModelPolygon* QZModelCircle::makeSameClass() const
{
    return new QZModelCircle();
}

void QZModelCircle::addPoint(const CCPoint& point)
{
    // A third point is dropped, so setBox on a circle that already has both points adds nothing.
    if (pointCount() < 2) QZModelPolygon::addPoint(point);
}

void QZModelCircle::insertPoint(int /*index*/, const CCPoint& /*point*/)
{
    if (!isEmpty()) return;
    QZModelPolygon::addPoint(CCPoint(0, 0));
    QZModelPolygon::addPoint(CCPoint(30, 0));
}

void QZModelCircle::removePoint(int index)
{
    if (index < 0) return;
    clearPoints();
}

void QZModelCircle::setPoint(int index, const CCPoint& point)
{
    if (index < 0 || index >= pointCount()) return;
    if (index == 0 && pointCount() > 1) {
        const CCPoint centre = m_points[0];
        // The rim moves by the same delta as the centre: with centre (0, 0) and rim (30, 0), a new
        // centre of (10, 5) gives a rim of (40, 5).
        m_points[1] = CCPoint(m_points[1].x + (point.x - centre.x), m_points[1].y + (point.y - centre.y));
    }
    m_points[static_cast<size_t>(index)] = point;
}

void QZModelCircle::setBox(const engine::CCSize& size, const CCPoint& offset)
{
    const double w = size.width;
    const double h = size.height;
    // A 100×50 box gives r = 30; with offset (10, 0) the points are (-10, 0) and (20, 0).
    const double r = (w > 0 || h > 0) ? (w + h) / 5 : 30;
    addPoint(CCPoint(-offset.x, -offset.y));
    addPoint(CCPoint(static_cast<float>(r - offset.x), -offset.y));
}

float QZModelCircle::radius() const
{
    if (isEmpty()) return 0.0f;
    return engine::ccpDistance(pointAt(0), pointAt(1));
}
