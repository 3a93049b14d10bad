#pragma once
// A waving flag or banner: a textured strip of 20 columns along the node's
// x axis (the pole at the origin), its centre line displaced by scrolling
// one-dimensional noise, its width going from "Start Width" at the pole to
// "End Width". No body.

#include "engine/render/RenderTypes.h"
#include "objects/QZPObjectAsset.h"

namespace engine {
class CCGLProgram;
class CCTexture2D;
} // namespace engine
class QZModelObjectAssetFlag;

class QZPObjectAssetFlag : public QZPObjectAsset {
public:
    static constexpr int kColumns = 20;
    static constexpr int kVertices = 2 * kColumns;

    struct Shape {
        float startWidth;
        float endWidth;
        float length;
        float waveHeight;
        float waveLength;
    };

    static QZPObjectAssetFlag* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetFlag(QZModelObjectAssetFlag* model, bool ownsModel);
    ~QZPObjectAssetFlag() override;

    void createBody(QZPPhysicsWorld& world, bool placed) override;
    void update(float dt) override;
    void draw() override;
    engine::CCRect objectRect() const override;

    // The strip's 40 vertices for this phase, in node space.
    static void strip(const Shape& shape, float phase, engine::ccVertex2F* positions, engine::ccTex2F* texCoords);

    float phase() const { return m_phase; }
    engine::CCTexture2D* texture() const { return m_texture; }

private:
    engine::CCTexture2D* m_texture = nullptr; // retained
    engine::CCGLProgram* m_program;
    QZModelObjectAssetFlag* m_flagModel;
    float m_phase;
};
