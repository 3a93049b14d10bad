#pragma once

#include "engine/scene/CCNode.h"

class QZModelObjectImage;
namespace engine {
class CCAction;
}

// A placed image or animation of a screen: the model's animated transform
// and opacity, an optional fade-out after the model's auto-hide delay, and
// a position that may stick to the nearer window edge.
class QZPObjectImage : public engine::CCNode {
public:
    static constexpr int kAnimationActionTag = 76;

    static QZPObjectImage* create(QZModelObjectImage* model, float speed, bool repeat);
    ~QZPObjectImage() override;

    void update(float dt) override;
    virtual void restart();
    virtual void setAnimationState(int state) { m_animationState = state; }

    // The frame animation of the display node, for the animation objects
    // that hold images: held and let go in the director's action manager,
    // stopped, or one frame of the model's image shown still.
    void pauseAnimation();
    void resumeAnimation();
    void stopAnimation();
    void showFrame(int index);

    QZModelObjectImage* model() const { return m_model; }
    bool faded() const { return m_faded; }
    float time() const { return m_time; }
    int animationState() const { return m_animationState; }
    void setOpacityFactor(float factor) { m_opacityFactor = factor; }

private:
    QZPObjectImage() = default;
    engine::CCPoint positionAt(float time) const;

    QZModelObjectImage* m_model = nullptr; // not retained: the screen model owns it
    bool m_faded = false;
    float m_time = 0;
    engine::CCAction* m_animationAction = nullptr; // retained
    int m_animationState = 0;
    float m_opacityFactor = 1.0f;
};
