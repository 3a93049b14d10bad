#pragma once
// A waving flag or banner: a strip of 20 columns along the node's x axis,
// the pole at the node's origin, whose centre line is displaced by
// one-dimensional noise that scrolls over time.

#include "engine/render/RenderTypes.h"
#include "objects/QZPObjectAsset.h"

class QZModelObjectAssetFlag;
namespace engine {
class CCGLProgram;
class CCTexture2D;
}

class QZPObjectAssetFlag : public QZPObjectAsset {
public:
    static constexpr int kColumns = 20;
    static constexpr int kVertices = 2 * kColumns;

    // Null for a model that is not a flag.
    static QZPObjectAssetFlag* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetFlag(QZModelObjectAssetFlag* model, bool ownsModel);
    ~QZPObjectAssetFlag() override;

    // A flag has no body.
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void update(float dt) override;
    void draw() override;
    engine::CCRect objectRect() const override;

    float phase() const { return m_phase; }
    // The strip in node space for the flag's current phase (kVertices of each).
    void buildStrip(engine::ccVertex2F* positions, engine::ccTex2F* texCoords) const;

private:
    engine::CCTexture2D* m_texture = nullptr; // retained
    engine::CCGLProgram* m_program = nullptr;
    QZModelObjectAssetFlag* m_flagModel;
    float m_phase = 0;
};
