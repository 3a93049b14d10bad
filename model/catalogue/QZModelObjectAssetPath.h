#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/QZModelObjectAsset.h"

#include <vector>

class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;

// A path of points that carries the objects it catches.
class QZModelObjectAssetPath : public QZModelObjectAsset {
public:
    QZModelObjectAssetPath();

    // Rebuilds the choices of "Asset" from the obstacle assets.
    void update(float dt) override;
    // Then reads "points" and shows "Image Transition" for ping-pong paths
    // that turn their image.
    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    void copyAttributes(QZModel* source) override;
    QZModel* duplicate() override;
    QZModelPolygon* collisionShape() const override { return nullptr; }
    int shapeType() const override { return 1; }
    engine::CCSize contentSize() const override { return engine::CCSize(30, 30); }

    const std::vector<engine::CCPoint>& points() const { return m_points; }
    void addPoint(const engine::CCPoint& point) { m_points.push_back(point); }
    float searchRadius() const;
    float speed() const;
    float attractionForce() const;
    bool keepVelocity() const;
    bool imageDirection() const;
    std::string playMode() const;
    std::string affectedAsset() const;
    std::string asset() const;
    std::string imageTransition() const;

private:
    QZPAttributeFloat* m_searchRadius;
    QZPAttributeFloat* m_speed;
    QZPAttributeFloat* m_attractionForce;
    QZPAttributeBoolean* m_keepVelocity;
    QZPAttributeBoolean* m_imageDirection;
    QZPAttributeEnum* m_playMode;
    QZPAttributeEnum* m_affectedAsset;
    QZPAttributeEnum* m_asset;
    QZPAttributeEnum* m_imageTransition;
    std::vector<engine::CCPoint> m_points;
};
