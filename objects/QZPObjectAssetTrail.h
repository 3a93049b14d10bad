#pragma once
// A ribbon behind a moving point: the trail keeps a short history of the
// positions of its head (its own node, usually inside a moving character or
// animation) in the layer's coordinates, fills in evenly spaced points when
// the head moves fast, lets the older points drift back with a noisy
// sideways wobble and draws the history as a textured strip narrowing from
// "Start Width" at the head to "End Width" at the tail. No body.

#include "objects/QZPObjectAsset.h"
#include "objects/TrailHistory.h"

namespace engine {
class CCGLProgram;
class CCTexture2D;
} // namespace engine
class QZModelObjectAssetTrail;

class QZPObjectAssetTrail : public QZPObjectAsset {
public:
    static QZPObjectAssetTrail* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetTrail(QZModelObjectAssetTrail* model, bool ownsModel);
    ~QZPObjectAssetTrail() override;

    // No body: the history starts over at the head.
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void update(float dt) override;
    void draw() override;
    engine::CCRect objectRect() const override;

    void resetPoints();
    // The node's position in its layer's coordinates.
    engine::CCPoint headPosition() const;
    const TrailHistory& history() const { return m_history; }
    engine::CCTexture2D* texture() const { return m_texture; }

private:
    // From the layer's coordinates into this node's own.
    engine::CCPoint toNodeSpace(const engine::CCPoint& layerPoint) const;
    float segment() const;

    QZModelObjectAssetTrail* m_trailModel;
    engine::CCGLProgram* m_program;
    TrailHistory m_history;
    float m_time = 0;
    float m_phase;
    engine::CCTexture2D* m_texture = nullptr; // retained: the cache may drop it
};
