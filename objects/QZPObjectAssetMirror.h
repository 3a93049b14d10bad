#pragma once
// A mirror: the game field draws the world a second time into the mirror's
// render texture (beginRender / endRender around that pass), and the mirror
// shows the texture flipped vertically at its own position and rotation.
// The texture is (scale x × 100, scale y × 100) pixels, each side at most
// kMaxSide: a larger mirror draws its reflection scaled down into the texture
// and shows it scaled up again. A scale that gives no pixels, or no finite
// number of them, makes no mirror (a plain effect object).

#include "engine/base/RefPtr.h"
#include "objects/QZPObjectAsset.h"

class QZModelObjectAssetMirror;
namespace engine {
class CCRenderTexture;
}

class QZPObjectAssetMirror : public QZPObjectAsset {
public:
    static constexpr float kMaxSide = 2048.0f;

    // Null for a model that is not a mirror.
    static QZPObjectAssetMirror* create(QZModelObjectAsset* model, bool ownsModel = false);
    QZPObjectAssetMirror(QZModelObjectAssetMirror* model, bool ownsModel);
    ~QZPObjectAssetMirror() override;

    // The field calls these around its second draw of the world.
    void beginRender();
    void endRender();
    void visit() override;
    // A mirror has nothing to do per frame.
    void update(float) override {}

    engine::CCRenderTexture* renderTexture() const { return m_renderTexture.get(); }

private:
    engine::RefPtr<engine::CCRenderTexture> m_renderTexture;
    engine::CCPoint m_fit{1, 1}; // texture pixels per design point: 1 unless a side was clamped
    QZModelObjectAssetMirror* m_mirrorModel;
    bool m_rendering = false;
};
