#pragma once
// The node that holds the whole game field and scrolls it: each update it
// moves along the game direction at the current game speed, then keeps the
// target (the characters' average position) inside the scene's object
// frame; at each frame edge it follows, pushes the characters back or kills
// them, as the scene model says.

#include "engine/scene/CCNode.h"

class QZModelScreenScene;

class QZPGameFieldCamera : public engine::CCNode {
public:
    enum Edge { kEdgeTop = 0, kEdgeRight = 1, kEdgeBottom = 2, kEdgeLeft = 3 };
    enum EdgeState { kEdgeFollow = 0, kEdgePush = 1, kEdgeKill = 2 };

    static QZPGameFieldCamera* create();

    // Not owned; updates the frame rectangle.
    void setSceneModel(QZModelScreenScene* sceneModel);
    QZModelScreenScene* sceneModel() const { return m_sceneModel; }
    // The frame from the scene's fractions of the window (the part of the
    // design space the window shows, which follows its shape); target and
    // last movement start over. A later change of the window's shape moves
    // the frame at the next update.
    void updateFrameRect();
    // (0, 0) is ignored.
    void setTarget(const engine::CCPoint& target);
    const engine::CCPoint& target() const { return m_target; }
    const engine::CCRect& frameRect() const { return m_frameRect; }
    // Old position minus new, of the last update.
    const engine::CCPoint& lastMovement() const { return m_lastMovement; }
    float followFactor() const { return m_followFactor; }
    void setFollowFactor(float factor) { m_followFactor = factor; }
    // The scene's state of an edge; anything but push and kill follows.
    int edgeState(int edge) const;

    static engine::CCPoint clampToFrame(const engine::CCPoint& point, const engine::CCRect& rect);

    void update(float dt) override;

private:
    void fitFrameToWindow();

    float m_followFactor = 1.0f;
    engine::CCPoint m_target;
    engine::CCRect m_frameRect;
    engine::CCRect m_window; // the window the frame was fitted to
    engine::CCPoint m_lastMovement;
    QZModelScreenScene* m_sceneModel = nullptr;
};
