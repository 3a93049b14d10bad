/*
 * Models a shape as an ordered list of pixel points plus a one-way collision vector. Both are
 * saved as "{x,y}" strings, read back on load and copied on duplicate. Index-based edits ignore
 * out-of-range indices. createFixtureDef converts points to Box2D metres with y flipped. For a
 * circle it uses point 0 as the centre and the distance to point 1 as the radius. Otherwise it
 * builds a polygon from at most b2_maxPolygonVertices points after the checks pass. isValidAtScale
 * reports whether that produced a shape.
 */
#include "model/catalogue/QZModelPolygon.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZPolygonCheck.h"
#include "model/catalogue/QZStoreAccess.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCPoint;
using engine::CCString;

namespace {

// The first vertices that Box2D takes (its maximum), for the polygon checks.
std::vector<b2Vec2> firstEight(const std::vector<b2Vec2>& vertices)
{
    const size_t n = std::min<size_t>(vertices.size(), b2_maxPolygonVertices);
    // For example, ten vertices with a maximum of eight keep vertices 0 to 7.
    return std::vector<b2Vec2>(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(n));
}

bool polygonUsable(const std::vector<b2Vec2>& vertices)
{
    // Fewer than three vertices, or close vertices anywhere in the full list, fail before Box2D's
    // acceptance check runs on the kept prefix.
    if (vertices.size() <= 2 || QZModelPolygon::hasCloseVertices(vertices)) return false;
    const std::vector<b2Vec2> taken = firstEight(vertices);
    return QZPolygonCheck::isAcceptedByBox2D(taken.data(), static_cast<int>(taken.size()));
}

} // namespace

QZModelPolygon::QZModelPolygon() : QZModelPolygon("QZModelPolygon") {}

QZModelPolygon::QZModelPolygon(const std::string& className) : QZModel(className, std::string()) {}

QZModelPolygon* QZModelPolygon::makeSameClass() const
{
    return new QZModelPolygon();
}

void QZModelPolygon::loadAttributes(engine::PropertyListView dictionary)
{
    QZModel::loadAttributes(dictionary);
    if (!dictionary) return;
    if (const engine::PropertyListView points = dictionary.arrayForKey("points")) {
        for (const engine::PropertyListView element : points) {
            // Non-text elements are skipped, and loaded points are appended to any points already
            // present.
            if (element.isText()) addPoint(element.text().pointValue());
        }
    }
    m_oneWayCollisionVector = dictionary.valueForKey("oneWayCollisionVector").pointValue();
}

CCDictionary* QZModelPolygon::attributesDictionary()
{
    CCDictionary* dictionary = QZModel::attributesDictionary();
    CCArray* points = CCArray::create();
    // "%f" writes six decimals per coordinate.
    for (const CCPoint& p : m_points) points->addObject(CCString::create(engine::formatC("{%f,%f}", p.x, p.y)));
    dictionary->setObject(points, "points");
    dictionary->setObject(CCString::create(engine::formatC("{%f,%f}", m_oneWayCollisionVector.x,
                                                           m_oneWayCollisionVector.y)),
                          "oneWayCollisionVector");
    return dictionary;
}

QZModel* QZModelPolygon::duplicate()
{
    // makeSameClass lets a subclass duplicate as its own class. Points and the vector are assigned
    // here after copyAttributes.
    QZModelPolygon* copy = QZStoreAccess::registerNew(makeSameClass());
    copy->copyAttributes(this);
    copy->m_points = m_points;
    copy->m_oneWayCollisionVector = m_oneWayCollisionVector;
    return copy;
}

void QZModelPolygon::addPoint(const CCPoint& point)
{
    m_points.push_back(point);
}

void QZModelPolygon::insertPoint(int index, const CCPoint& point)
{
    // Index equal to the count is allowed and appends the point.
    if (index < 0 || index > pointCount()) return;
    m_points.insert(m_points.begin() + index, point);
}

void QZModelPolygon::removePoint(int index)
{
    if (index < 0 || index >= pointCount()) return;
    m_points.erase(m_points.begin() + index);
}

void QZModelPolygon::setPoint(int index, const CCPoint& point)
{
    if (index < 0 || index >= pointCount()) return;
    m_points[static_cast<size_t>(index)] = point;
}

bool QZModelPolygon::isConvex() const
{
    const size_t n = m_points.size();
    if (n < 3) return false;
    int reference = 0;
    for (size_t i = 0; i < n; ++i) {
        const CCPoint& p = m_points[i];
        const CCPoint& q = m_points[(i + 1) % n];
        const CCPoint& r = m_points[(i + 2) % n];
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        // This value is the negated cross product of p to q and p to r. For the square
        // (0,0),(1,0),(1,1),(0,1) every triple gives -1, so the shape is convex.
        const float cross = dy * r.x - dx * r.y + dx * p.y - dy * p.x;
        const int v = engine::saturatingInt(cross);
        if (i == 0) {
            reference = v;
            continue;
        }
        // Each later triple must share the first triple's sign, and a zero fails against a nonzero
        // reference.
        if ((v >= 0 && reference < 0) || (v <= 0 && reference > 0)) return false;
    }
    return true;
}

void QZModelPolygon::setBox(const engine::CCSize& size, const CCPoint& offset)
{
    double w = size.width;
    double h = size.height;
    // A zero, negative or NaN size falls back to 120 x 80.
    if (!(w > 0 && h > 0)) {
        w = 120;
        h = 80;
    }
    const double ox = offset.x;
    const double oy = offset.y;
    // The four corners are centred on the negated offset and appended without clearing. For
    // example, 40 x 20 with offset (5,0) gives (-25,-10), (15,-10), (15,10) and (-25,10).
    addPoint(engine::ccp(static_cast<float>(-w / 2 - ox), static_cast<float>(-h / 2 - oy)));
    addPoint(engine::ccp(static_cast<float>(w / 2 - ox), static_cast<float>(-h / 2 - oy)));
    addPoint(engine::ccp(static_cast<float>(w / 2 - ox), static_cast<float>(h / 2 - oy)));
    addPoint(engine::ccp(static_cast<float>(-w / 2 - ox), static_cast<float>(h / 2 - oy)));
}

CCPoint QZModelPolygon::pointAt(int index) const
{
    // An out-of-range index gives a default point.
    if (index < 0 || index >= pointCount()) return CCPoint();
    return m_points[static_cast<size_t>(index)];
}

std::vector<b2Vec2> QZModelPolygon::scaledVertices(int limit, float scaleX, float scaleY) const
{
    // The count is clamped to the range 0 to the point count, so a negative limit yields no
    // vertices.
    const int n = std::max(0, std::min(limit, pointCount()));
    std::vector<b2Vec2> vertices;
    vertices.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CCPoint& p = m_points[static_cast<size_t>(i)];
        vertices.emplace_back(p.x * scaleX, p.y * scaleY);
    }
    return vertices;
}

bool QZModelPolygon::hasCloseVertices(const std::vector<b2Vec2>& vertices)
{
    return QZPolygonCheck::hasCloseVertices(vertices.data(), static_cast<int>(vertices.size()));
}

std::vector<b2Vec2> QZModelPolygon::metreVertices(float scaleX, float scaleY) const
{
    // Pixels to metres (20 a metre), y pointing up.
    const float fx = static_cast<float>(static_cast<double>(scaleX) * 0.05);
    // For example, at scale 1 the pixel point (40,20) becomes (2,-1) metres. At most 64 points are
    // converted.
    const float fy = static_cast<float>(static_cast<double>(scaleY) * -0.05);
    return scaledVertices(64, fx, fy);
}

bool QZModelPolygon::isValidAtScale(float scaleX, float scaleY) const
{
    return createFixtureDef(scaleX, scaleY).hasShape();
}

QZFixtureDefinition QZModelPolygon::createFixtureDef(float scaleX, float scaleY) const
{
    const std::vector<b2Vec2> vertices = metreVertices(scaleX, scaleY);
    // A polygon with no points yields an empty definition.
    if (vertices.empty()) return QZFixtureDefinition();

    if (isCircle()) {
        // The radius scales only by |scaleX|; for example, points 40 px apart at scale 2 give a 4
        // m radius.
        const float radius = static_cast<float>(
            static_cast<double>(engine::ccpDistance(pointAt(0), pointAt(1))) * 0.05 * std::fabs(scaleX));
        // A non-finite centre or radius would poison Box2D's broad phase.
        if (!std::isfinite(vertices[0].x) || !std::isfinite(vertices[0].y) || !std::isfinite(radius)) {
            return QZFixtureDefinition();
        }
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p = vertices[0];
        circle->m_radius = radius;
        return QZFixtureDefinition(std::move(circle));
    }

    // Unusable outlines yield an empty definition, which isValidAtScale reports as invalid.
    if (!polygonUsable(vertices)) return QZFixtureDefinition();
    const std::vector<b2Vec2> taken = firstEight(vertices);
    auto polygon = std::make_unique<b2PolygonShape>();
    // Only the checked prefix is passed to Set, within Box2D's vertex limit.
    polygon->Set(taken.data(), static_cast<int32>(taken.size()));
    return QZFixtureDefinition(std::move(polygon));
}
