#pragma once
// The node that holds the whole game field and scrolls it: each update it
// moves along the game direction at the current game speed, then keeps the
// target (the characters' average position) inside the scene's object
// frame; at each frame edge it follows, pushes the characters back or kills
// them, as the scene model says.
//
// A frame that is placed (at a level's start or reset, and when the window
// changes its shape) kills and pushes no one it lands on: while the target
// lies beyond it, the edges it lies beyond follow, until the target is
// inside (within half a pixel) or the frame has come back as far as the
// target lay beyond it; from then on the edges act as the scene says. That
// scroll is placement, not travel, and is told apart from the rest.

#include "engine/scene/CCNode.h"
#include "objects/QZPFieldGeometry.h"

#include <array>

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
    // the frame at the next update, which places it there.
    void updateFrameRect();
    // updateFrameRect, and the frame is placed: the first target set after
    // it is brought inside without a kill or a push.
    void placeFrame();
    // Whether an edge of a placed frame still follows the target in.
    bool isPlacing() const;
    // (0, 0) is ignored.
    void setTarget(const engine::CCPoint& target);
    const engine::CCPoint& target() const { return m_target; }
    const engine::CCRect& frameRect() const { return m_frameRect; }
    // Old position minus new, of the last update.
    const engine::CCPoint& lastMovement() const { return m_lastMovement; }
    // The last movement in two parts (old position minus new, as the
    // movement): what brought the target into a placed frame, and the rest,
    // travel (the auto-scroll and the following of a target by play).
    const engine::CCPoint& lastPlacement() const { return m_lastPlacement; }
    const engine::CCPoint& lastTravel() const { return m_lastTravel; }
    float followFactor() const { return m_followFactor; }
    void setFollowFactor(float factor) { m_followFactor = factor; }
    // The scene's state of an edge; anything but push and kill follows.
    int edgeState(int edge) const;

    static engine::CCPoint clampToFrame(const engine::CCPoint& point, const engine::CCRect& rect);

    void update(float dt) override;

private:
    void fitFrameToWindow();
    // How far the target lies beyond each edge of the view, from now on
    // owed by the placed frame.
    void measurePlacement(const engine::CCPoint& delta);
    // How far the camera follows `delta` (the target's overshoot of the
    // view, old position minus new); the share of it that is placement, and
    // the edges that are done with it.
    engine::CCPoint follow(const engine::CCPoint& delta);

    float m_followFactor = 1.0f;
    engine::CCPoint m_target;
    bool m_hasTarget = false; // a target was set since the frame was last updated
    engine::CCRect m_frameRect;
    WindowWatch m_window; // the window the frame was fitted to
    engine::CCPoint m_lastMovement;
    engine::CCPoint m_lastPlacement;
    engine::CCPoint m_lastTravel;
    bool m_placementPending = false; // placed, its target not measured yet
    // Per edge: how much the frame still owes the target it was placed
    // beyond; above 0 the edge follows whatever its state.
    std::array<float, 4> m_owed{};
    QZModelScreenScene* m_sceneModel = nullptr;
};
