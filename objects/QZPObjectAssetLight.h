#pragma once
// A two-dimensional light: every frame a visibility polygon around its centre,
// clipped by the shadow-casting fixtures of the physics world, drawn as a
// textured triangle fan tinted by its colour. Without shadows (switched off,
// or a slow device) it is a plain square. At most 80 fixtures are examined
// and the fan never grows past its fixed buffer.

#include "engine/render/RenderTypes.h"
#include "objects/QZPObjectAsset.h"

#include <array>
#include <vector>

class b2Fixture;
class b2World;
class QZModelObjectAssetLight;
namespace engine {
class CCGLProgram;
class CCTexture2D;
}

class QZPObjectAssetLight : public QZPObjectAsset {
public:
    // Points of the fan, the closing copy included.
    static constexpr int kCapacity = 1024;
    static constexpr int kMaxFixtures = 80;

    // Null for a model that is not a light.
    static QZPObjectAssetLight* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetLight(QZModelObjectAssetLight* model, bool ownsModel);
    ~QZPObjectAssetLight() override;

    // Keeps the world for the shadow queries; a light has no body.
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    // Stores the state only; state 5 lets go of the model (nothing is drawn after).
    void setState(int state) override;
    engine::CCRect objectRect() const override;
    void update(float dt) override;
    void draw() override;

    // The polygon of the last update, pixels relative to the centre; entry 0 is the centre.
    int fanCount() const { return m_fanCount; }
    const engine::CCPoint& fanPoint(int index) const { return m_fan[static_cast<size_t>(index)]; }
    QZModelObjectAssetLight* lightModel() const { return m_lightModel; }

private:
    void buildFan();
    void addFanPoint(const engine::CCPoint& point);
    void addCandidate(float x, float y, float nudgeX, float nudgeY);
    void collectCandidatePoints(const std::vector<b2Fixture*>& fixtures);
    void castCandidates(float radius);

    QZModelObjectAssetLight* m_lightModel;
    int m_colorLocation = -1;
    engine::CCGLProgram* m_program = nullptr;
    b2World* m_world = nullptr;
    std::array<engine::CCPoint, kCapacity> m_fan;
    std::array<engine::ccTex2F, kCapacity> m_texCoords;
    std::array<engine::CCPoint, kCapacity> m_candidates;
    std::array<engine::CCPoint, kCapacity> m_nudges;
    int m_candidateCount = 0;
    engine::CCTexture2D* m_texture = nullptr; // retained
    int m_fanCount = 0;
    float m_box[4] = {0, 0, 0, 0};
    engine::CCPoint m_centre;
};
