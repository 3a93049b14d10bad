#pragma once
// A two-dimensional light: every frame it builds the polygon its centre can
// see within "Radius" (metres), clipped by the shadow-casting fixtures of the
// physics world, and draws it as a textured triangle fan tinted by its
// colour. Without shadows ("Cast Shadow" off, or a slow device) it is a
// plain square. At most 80 fixtures are examined and the fan never holds
// more points than its buffer; the arrays live in the object.

#include "engine/render/RenderTypes.h"
#include "objects/QZPObjectAsset.h"

#include <box2d/b2_math.h>

#include <array>
#include <vector>

class b2Fixture;
class b2World;
namespace engine {
class CCGLProgram;
class CCTexture2D;
} // namespace engine
class QZModelObjectAssetLight;

class QZPObjectAssetLight : public QZPObjectAsset {
public:
    static constexpr int kCapacity = 1024; // fan points, the closing copy included
    static constexpr int kMaxFixtures = 80;

    static QZPObjectAssetLight* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetLight(QZModelObjectAssetLight* model, bool ownsModel);
    ~QZPObjectAssetLight() override;

    // No body: only the world the shadows are cast in.
    void createBody(QZPPhysicsWorld& world, bool placed) override;
    // Stores the state only; state 5 drops the model (nothing is lit after).
    void setState(int state) override;
    engine::CCRect objectRect() const override;
    void update(float dt) override;
    void draw() override;

    // The fan as the last update left it: entry 0 the centre, pixels
    // relative to it.
    int fanCount() const { return m_fanCount; }
    const engine::CCPoint& fanPoint(int i) const { return m_fan[static_cast<size_t>(i)]; }
    QZModelObjectAssetLight* lightModel() const { return m_lightModel; }

private:
    void appendFan(const engine::CCPoint& p);
    void addCandidate(const b2Vec2& point, const b2Vec2& nudge);
    void collectCandidatePoints(const std::vector<b2Fixture*>& fixtures, float radius);
    bool centreInsideCaster() const;

    QZModelObjectAssetLight* m_lightModel;
    engine::CCGLProgram* m_program;
    b2World* m_world = nullptr;
    std::array<engine::CCPoint, kCapacity> m_fan{};
    std::array<engine::ccTex2F, kCapacity> m_texCoords{};
    std::array<b2Vec2, kCapacity> m_candidates{};
    std::array<b2Vec2, kCapacity> m_nudges{};
    int m_candidateCount = 0;
    engine::CCTexture2D* m_texture = nullptr; // retained
    int m_fanCount = 0;
    b2Vec2 m_centre{0, 0};
};
