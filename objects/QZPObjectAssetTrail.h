#pragma once
// A textured ribbon behind a moving point: keeps a short history of its
// head's positions in layer coordinates (TrailHistory), lets the older points
// drift backwards with a noisy sideways wobble, and draws the history as one
// triangle strip from "Start Width" at the head to "End Width" at the tail.

#include "engine/render/RenderTypes.h"
#include "objects/QZPObjectAsset.h"
#include "objects/TrailHistory.h"

class QZModelObjectAssetTrail;
namespace engine {
class CCGLProgram;
class CCTexture2D;
}

class QZPObjectAssetTrail : public QZPObjectAsset {
public:
    // Two vertices for each point but the last.
    static constexpr int kMaxVertices = 80;

    // Null for a model that is not a trail.
    static QZPObjectAssetTrail* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetTrail(QZModelObjectAssetTrail* model, bool ownsModel);
    ~QZPObjectAssetTrail() override;

    // No body: the history starts at the head.
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void update(float dt) override;
    void draw() override;
    engine::CCRect objectRect() const override;

    void resetPoints();
    // The node's position in its layer's coordinates.
    engine::CCPoint headPosition() const { return positionInLayer(); }
    const TrailHistory& history() const { return m_history; }
    engine::CCTexture2D* texture() const { return m_texture; }

    // The strip of a history: writes up to kMaxVertices positions and texture
    // coordinates and answers their number. `fade` shifts the texture along
    // so it does not jump when a point is inserted.
    static int buildStrip(const TrailHistory& history, float startWidth, float endWidth, float fade,
                          engine::ccVertex2F* positions, engine::ccTex2F* texCoords);

private:
    float segmentLength() const;

    engine::CCGLProgram* m_program = nullptr;
    QZModelObjectAssetTrail* m_trailModel;
    TrailHistory m_history;
    float m_time = 0;
    float m_phase = 0;
    engine::CCTexture2D* m_texture = nullptr; // retained: the texture cache may drop it
};
