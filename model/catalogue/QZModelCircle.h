#pragma once

#include "model/catalogue/QZModelPolygon.h"

// A circle outline: point 0 is the centre, point 1 lies on the rim.
class QZModelCircle : public QZModelPolygon {
public:
    QZModelCircle();

    void addPoint(const engine::CCPoint& point) override;
    // Adds the default circle (centre (0, 0), rim (30, 0)) when empty.
    void insertPoint(int index, const engine::CCPoint& point) override;
    // Clears the circle.
    void removePoint(int index) override;
    // Moving the centre moves the rim point along, keeping the radius.
    void setPoint(int index, const engine::CCPoint& point) override;
    bool isConvex() const override { return true; }
    // Radius (w + h) / 5 (30 when both sides are not positive), centred on -offset.
    void setBox(const engine::CCSize& size, const engine::CCPoint& offset) override;

    float radius() const;

protected:
    QZModelPolygon* makeSameClass() const override;
    bool isCircle() const override { return true; }
};
