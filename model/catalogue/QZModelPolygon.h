#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZFixtureDefinition.h"
#include "model/framework/QZModel.h"

#include <box2d/b2_math.h>

#include <vector>

// A collision outline in pixels relative to the object's anchor. Shape
// attributes own their shape models; only duplicates are registered.
class QZModelPolygon : public QZModel {
public:
    QZModelPolygon();

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    QZModel* duplicate() override;

    // Point editing; indexes outside the list (and negative ones) change nothing.
    virtual void addPoint(const engine::CCPoint& point);
    virtual void insertPoint(int index, const engine::CCPoint& point);
    virtual void removePoint(int index);
    virtual void setPoint(int index, const engine::CCPoint& point);
    virtual bool isConvex() const;
    // Appends the corners of a w x h box centred on -offset (120 x 80 when
    // either side is not positive).
    virtual void setBox(const engine::CCSize& size, const engine::CCPoint& offset);

    int pointCount() const { return static_cast<int>(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    // (0, 0) outside the list.
    engine::CCPoint pointAt(int index) const;
    const std::vector<engine::CCPoint>& points() const { return m_points; }
    void clearPoints() { m_points.clear(); }
    engine::CCPoint oneWayCollisionVector() const { return m_oneWayCollisionVector; }
    void setOneWayCollisionVector(const engine::CCPoint& vector) { m_oneWayCollisionVector = vector; }

    // The first min(count, limit) points scaled per axis.
    std::vector<b2Vec2> scaledVertices(int limit, float scaleX, float scaleY) const;
    static bool hasCloseVertices(const std::vector<b2Vec2>& vertices);

    // Whether createFixtureDef gives a shape at that scale.
    bool isValidAtScale(float scaleX, float scaleY) const;
    // The fixture definition in metres (20 pixels a metre, y up); without a
    // shape when the outline is not one Box2D can take.
    QZFixtureDefinition createFixtureDef(float scaleX, float scaleY) const;

protected:
    explicit QZModelPolygon(const std::string& className);
    // A new unregistered model of this class with one reference.
    virtual QZModelPolygon* makeSameClass() const;
    virtual bool isCircle() const { return false; }
    std::vector<b2Vec2> metreVertices(float scaleX, float scaleY) const;

    std::vector<engine::CCPoint> m_points;

private:
    engine::CCPoint m_oneWayCollisionVector;
};
