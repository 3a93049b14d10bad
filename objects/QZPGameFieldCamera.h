#pragma once
// The node that holds the whole game field and scrolls it: each update it
// moves along the game direction at the current game speed, then keeps the
// target (the characters' average position) inside the scene's object
// frame; at each frame edge it follows, pushes the characters back or kills
// them, as the scene model says.
//
// A frame that is placed (at a level's start or reset, a life started again,
// and when the window changes its shape) kills and pushes no one it lands
// on: while the target lies beyond it, the edges it lies beyond follow,
// until the target is inside (within half a pixel) or the frame has come
// back as far as the target lay beyond it; from then on the edges act as the
// scene says. That scroll is placement, not travel, and is told apart from
// the rest. A window's new shape places only the way it moved the frame: how
// far the target already lay beyond the old frame (a runner ahead of a
// following edge) stays play's to follow.
//
// Across the game direction, where no scroll carries the frame and neither
// edge follows, nothing in play would ever move it back: there, until it is
// placed anew, a placed frame follows the target back as well as out, within
// its reach (from where play keeps it to as far as it was placed), and lies
// where play keeps it whenever the target is inside that; beyond its reach
// the edges act as the scene says. The reach it took against gravity (a
// jump, which comes back down) ends once the frame is back where play keeps
// it, so that a later jump meets that edge as in a game begun in that
// window; the reach along gravity (ground the window does not show) lasts.

#include "engine/scene/CCNode.h"
#include "objects/QZPFieldGeometry.h"

#include <array>
#include <optional>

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
    // Whether a placed frame is still on its way: an edge still follows the
    // target in, or the frame still moves back or out across the game
    // direction.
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
    // Across the game direction, a placed frame's way off where play keeps
    // it (the view's shift on that axis, in node space): how far it lies
    // off, within which reach, and where it was going in the last update.
    struct HeldOff {
        bool held = false;
        float offset = 0;
        float least = 0;
        float most = 0;
        float wanted = 0;
    };

    void fitFrameToWindow();
    // How far the target lies beyond each edge of the view (`delta`), less
    // how far it lay beyond the frame the window moved from (`before`; play
    // follows that), from now on owed by the placed frame; on an axis the
    // frame is held on, the reach the frame may lie off where play keeps it.
    void measurePlacement(const engine::CCPoint& delta, const engine::CCPoint& before, const engine::CCRect& view);
    // Whether the frame is held off its place on that axis (0 x, 1 y) when
    // placed: neither edge follows and the game does not run along it.
    bool holdsAxis(int axis, const engine::CCPoint& direction) const;
    // The shift from where play keeps the view (the view lying `offset` off
    // it) that brings the target inside it on that axis; 0 when inside.
    float neededShift(int axis, const engine::CCRect& view, float offset) const;
    // Moves a held frame's view towards where the target wants it on each
    // held axis; answers the view's shift.
    engine::CCPoint moveHeld(const engine::CCRect& view);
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
    // The frame a window's new shape moved, until that placement is
    // measured; none for a frame placed anew.
    std::optional<engine::CCRect> m_placedFrom;
    // Per edge: how much the frame still owes the target it was placed
    // beyond; above 0 the edge follows whatever its state.
    std::array<float, 4> m_owed{};
    std::array<HeldOff, 2> m_held{}; // x, y
    QZModelScreenScene* m_sceneModel = nullptr;
};
