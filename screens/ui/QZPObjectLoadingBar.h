#pragma once

#include "engine/scene/CCNode.h"

#include <functional>

class QZModelObjectLoadingBar;

// The loading bar of the splash screen: the model's animated transform, and
// after the node's own drawing a bar that follows the store's load progress.
class QZPObjectLoadingBar : public engine::CCNode {
public:
    static QZPObjectLoadingBar* create(QZModelObjectLoadingBar* model);

    // Where the bar reads the load progress in percent; null reads the
    // model store's loader. Tests install their own.
    static void setProgressSource(std::function<int()> source);

    void update(float dt) override;
    void draw() override;
    void visit() override;
    virtual void restart() { m_time = 0; }
    virtual void setAnimationState(int state) { m_animationState = state; }

    QZModelObjectLoadingBar* model() const { return m_model; }
    float time() const { return m_time; }
    int animationState() const { return m_animationState; }

private:
    QZPObjectLoadingBar() = default;
    void drawBar(float fraction) const;

    QZModelObjectLoadingBar* m_model = nullptr; // not retained: the screen model owns it
    float m_time = 0;
    int m_animationState = 0;
};
