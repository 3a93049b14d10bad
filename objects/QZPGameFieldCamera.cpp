#include "objects/QZPGameFieldCamera.h"

#include "engine/platform/CCDirector.h"
#include "model/catalogue/QZModelScreenScene.h"
#include "objects/QZPFieldGeometry.h"
#include "objects/gameplay/QZPGameplaySettings.h"
#include "objects/gameplay/QZPInputController.h"
#include "services/QZAdController.h"

#include <algorithm>
#include <cmath>

using engine::CCPoint;
using engine::CCRect;

QZPGameFieldCamera* QZPGameFieldCamera::create()
{
    auto* camera = new QZPGameFieldCamera();
    if (!camera->init()) {
        camera->release();
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

void QZPGameFieldCamera::setSceneModel(QZModelScreenScene* sceneModel)
{
    m_sceneModel = sceneModel;
    updateFrameRect();
}

void QZPGameFieldCamera::updateFrameRect()
{
    if (!m_sceneModel) return;
    fitFrameToWindow();
    m_target = CCPoint();
    m_hasTarget = false;
    m_lastMovement = CCPoint();
    m_lastTravel = CCPoint();
    m_lastPlacement = CCPoint();
    m_owed.fill(0);
    m_held = {};
    m_placementPending = false;
    m_placedFrom.reset();
}

void QZPGameFieldCamera::placeFrame()
{
    updateFrameRect();
    m_placementPending = m_sceneModel != nullptr;
}

bool QZPGameFieldCamera::isPlacing() const
{
    if (m_placementPending) return true;
    for (float owed : m_owed)
        if (owed > 0) return true;
    for (const HeldOff& axis : m_held)
        if (axis.held && axis.offset != axis.wanted) return true;
    return false;
}

void QZPGameFieldCamera::fitFrameToWindow()
{
    // The scene's fractions are shares of the window, not of the design
    // area: a window of another shape shows more or less than the design
    // area around its middle, and the frame keeps its place in what is seen.
    m_window.take();
    const CCRect& w = m_window.shown();
    const CCRect f = m_sceneModel->objectFrameRect();
    m_frameRect = CCRect(w.origin.x + f.origin.x * w.size.width, w.origin.y + f.origin.y * w.size.height,
                         f.size.width * w.size.width, f.size.height * w.size.height);
}

void QZPGameFieldCamera::setTarget(const CCPoint& target)
{
    if (target.x == 0 && target.y == 0) return;
    m_target = target;
    m_hasTarget = true;
}

int QZPGameFieldCamera::edgeState(int edge) const
{
    if (!m_sceneModel) return kEdgeFollow;
    const int state = m_sceneModel->objectFrameEdgeState(edge);
    return (state == kEdgePush || state == kEdgeKill) ? state : kEdgeFollow;
}

CCPoint QZPGameFieldCamera::clampToFrame(const CCPoint& point, const CCRect& rect)
{
    return CCPoint(std::min(std::max(point.x, rect.getMinX()), rect.getMaxX()),
                   std::min(std::max(point.y, rect.getMinY()), rect.getMaxY()));
}

namespace {

// An edge, the component of the target's overshoot it looks at, and the
// sign of that component when the target lies beyond it.
struct EdgeCheck {
    int edge;
    bool vertical;
    int sign;
};

// The order in which the edges act.
constexpr EdgeCheck kEdgeOrder[] = {{QZPGameFieldCamera::kEdgeBottom, true, -1},
                                    {QZPGameFieldCamera::kEdgeRight, false, 1},
                                    {QZPGameFieldCamera::kEdgeTop, true, 1},
                                    {QZPGameFieldCamera::kEdgeLeft, false, -1}};

// How far the overshoot points across the edge (0 when it does not).
float beyond(const EdgeCheck& check, const CCPoint& delta)
{
    const float component = check.vertical ? delta.y : delta.x;
    return std::max(0.0f, component * static_cast<float>(check.sign));
}

// A target this close to the frame is inside it.
constexpr float kInside = 0.5f;

// The game direction counts as running along an axis from this share on.
constexpr float kAlong = 1e-3f;

float onAxis(const CCPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

float& onAxis(CCPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

// The view's shift along an axis that brings `at` at least kInside inside
// [low, high] of it; 0 when it is inside.
float shiftToHold(float at, float low, float high)
{
    float least = at - high + kInside;
    float most = at - low - kInside;
    if (least > most) least = most = (least + most) / 2; // a frame too thin for the margin
    return std::min(std::max(0.0f, least), most);
}

} // namespace

void QZPGameFieldCamera::update(float dt)
{
    QZPGameplaySettings* settings = QZPGameplaySettings::instance();
    const CCPoint p0 = getPosition();
    m_lastPlacement = CCPoint();
    // A window that changed its shape moves the frame with it, placed over
    // the target it keeps.
    if (m_sceneModel && m_window.take()) {
        if (!m_placementPending) m_placedFrom = m_frameRect;
        fitFrameToWindow();
        m_placementPending = true;
    }

    // Auto-scroll along the game direction: v pixels a frame at 60 frames a second.
    const double angle = -static_cast<double>(settings->gameplayAngleDirection()) * 0.017453292;
    const CCPoint d(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
    const float v = settings->currentGameSpeed();
    const CCPoint scroll = d * (v * dt * 60.0f);
    const CCPoint p1 = p0 - scroll;
    setPosition(p1);

    // Without a banner the frame's bottom lies 40 pixels lower.
    const float o = QZAdController::shared()->isBannerShown() ? 0.0f : -40.0f;
    const CCPoint q = engine::CCDirector::sharedDirector()->getContentOffset();
    const auto viewOf = [&](const CCRect& frame) {
        return CCRect(frame.origin.x - p1.x - q.x, frame.origin.y - p1.y + o - q.y, frame.size.width,
                      frame.size.height - o);
    };
    CCRect view = viewOf(m_frameRect);

    if (m_placementPending && m_hasTarget) {
        for (int axis = 0; axis < 2; ++axis) m_held[static_cast<size_t>(axis)].held = holdsAxis(axis, d);
        // Where the window moved the frame from, the target's overshoot was
        // play's to follow (a runner ahead of a following edge), not the
        // placement's.
        const CCPoint before = m_placedFrom ? m_target - clampToFrame(m_target, viewOf(*m_placedFrom)) : CCPoint();
        m_placedFrom.reset();
        measurePlacement(m_target - clampToFrame(m_target, view), before, view);
    }
    const CCPoint shift = moveHeld(view);
    view.origin = view.origin + shift;

    CCPoint delta = m_target - clampToFrame(m_target, view);
    CCPoint push;
    if (m_sceneModel) {
        QZPInputController* hub = QZPInputController::sharedIfExists();
        for (const EdgeCheck& check : kEdgeOrder) {
            float& component = check.vertical ? delta.y : delta.x;
            if (component * static_cast<float>(check.sign) <= 0) continue;
            if (m_owed[static_cast<size_t>(check.edge)] > 0) continue; // placed over the target: it follows
            // A held frame still on its way across this edge brings the target in.
            const HeldOff& held = m_held[check.vertical ? 1 : 0];
            if (held.held && (held.wanted - held.offset) * static_cast<float>(check.sign) > 0) {
                component = 0;
                continue;
            }
            const int state = edgeState(check.edge);
            if (state == kEdgePush) {
                (check.vertical ? push.y : push.x) -= component;
                component = 0;
            } else if (state == kEdgeKill) {
                if (hub) hub->killCharacters();
                delta = CCPoint();
            }
        }
        if (push.getLength() > 0 && hub) hub->moveCharactersBy(push.x, push.y);
    }

    const CCPoint moved = shift + follow(delta);
    setPosition(p1 - moved);
    m_lastMovement = p0 - getPosition();
    // Told from its parts, not from positions that may be far from the origin.
    m_lastTravel = scroll + moved - m_lastPlacement;
}

bool QZPGameFieldCamera::holdsAxis(int axis, const CCPoint& direction) const
{
    if (!m_sceneModel || std::abs(onAxis(direction, axis)) >= kAlong) return false;
    const int low = axis == 0 ? kEdgeLeft : kEdgeBottom;
    const int high = axis == 0 ? kEdgeRight : kEdgeTop;
    return edgeState(low) != kEdgeFollow && edgeState(high) != kEdgeFollow;
}

void QZPGameFieldCamera::measurePlacement(const CCPoint& delta, const CCPoint& before, const CCRect& view)
{
    m_placementPending = false;
    for (const EdgeCheck& check : kEdgeOrder) {
        float& owed = m_owed[static_cast<size_t>(check.edge)];
        const bool held = m_held[check.vertical ? 1 : 0].held;
        // What it still owed, and what the frame's move added.
        const float now = beyond(check, delta);
        owed = held ? 0 : std::min(std::max(0.0f, owed + now - beyond(check, before)), now);
    }
    // A held frame keeps its way off where play keeps it; its reach runs
    // from there to as far as the target now needs it.
    for (int axis = 0; axis < 2; ++axis) {
        HeldOff& h = m_held[static_cast<size_t>(axis)];
        if (!h.held) {
            h = HeldOff();
            continue;
        }
        const float needed = neededShift(axis, view, h.offset);
        h.least = std::min({0.0f, needed, h.offset});
        h.most = std::max({0.0f, needed, h.offset});
        h.wanted = h.offset;
        if (h.least == 0 && h.most == 0) h = HeldOff(); // placed where play keeps it
    }
}

float QZPGameFieldCamera::neededShift(int axis, const CCRect& view, float offset) const
{
    const float low = (axis == 0 ? view.getMinX() : view.getMinY()) - offset;
    const float high = (axis == 0 ? view.getMaxX() : view.getMaxY()) - offset;
    return shiftToHold(onAxis(m_target, axis), low, high);
}

CCPoint QZPGameFieldCamera::moveHeld(const CCRect& view)
{
    CCPoint shift;
    if (!m_hasTarget) return shift;
    const CCPoint gravity = QZPGameplaySettings::instance()->gravity();
    for (int axis = 0; axis < 2; ++axis) {
        HeldOff& h = m_held[static_cast<size_t>(axis)];
        if (!h.held) continue;
        // Where play keeps the view on this axis, and where the target wants
        // it within the reach: the frame follows it there, out or back (a
        // runner placed over at the top of a jump is followed down onto its
        // ground, one on ground the window no longer shows is followed back
        // down to it after each jump).
        const float needed = neededShift(axis, view, h.offset);
        h.wanted = std::min(std::max(needed, h.least), h.most);
        float next = h.offset + (h.wanted - h.offset) * m_followFactor;
        if (std::abs(h.wanted - next) <= kInside) next = h.wanted;
        const float step = next - h.offset;
        const float before = h.offset;
        h.offset = next;
        onAxis(shift, axis) = step;
        onAxis(m_lastPlacement, axis) += step;
        // What goes up against gravity comes back: once the frame is back
        // where play keeps it, the reach it took that way ends, and a later
        // jump meets that edge as in a game begun in this window. The reach
        // along gravity (ground the window does not show) lasts.
        const float down = onAxis(gravity, axis);
        if (down < 0 && before > 0 && next <= 0) h.most = 0;
        if (down > 0 && before < 0 && next >= 0) h.least = 0;
        if (h.least == 0 && h.most == 0 && h.offset == 0) h = HeldOff();
    }
    return shift;
}

CCPoint QZPGameFieldCamera::follow(const CCPoint& delta)
{
    CCPoint moved = delta * m_followFactor;
    for (const EdgeCheck& check : kEdgeOrder) {
        float& owed = m_owed[static_cast<size_t>(check.edge)];
        if (owed <= 0) continue;
        const float across = beyond(check, delta);
        float move = across * m_followFactor;
        float placed = 0;
        if (across - move <= kInside) {
            // Inside now: the rest is closed too, and half a pixel more, so
            // that no rounding leaves the target beyond a killing edge.
            move = across > 0 ? across + kInside : 0;
            placed = move;
            owed = 0;
        } else {
            // The frame follows the target in by as much as it lay beyond
            // the frame when placed; past that, following is travel again,
            // and a target that does not keep up falls behind by play.
            placed = std::min(move, owed);
            owed -= placed;
        }
        (check.vertical ? moved.y : moved.x) = move * static_cast<float>(check.sign);
        (check.vertical ? m_lastPlacement.y : m_lastPlacement.x) += placed * static_cast<float>(check.sign);
    }
    return moved;
}
