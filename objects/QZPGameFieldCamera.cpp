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
    m_placementPending = false;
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

} // namespace

void QZPGameFieldCamera::update(float dt)
{
    QZPGameplaySettings* settings = QZPGameplaySettings::instance();
    const CCPoint p0 = getPosition();
    m_lastPlacement = CCPoint();
    // A window that changed its shape moves the frame with it, placed over
    // the target it keeps.
    if (m_sceneModel && m_window.take()) {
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
    const CCRect view(m_frameRect.origin.x - p1.x - q.x, m_frameRect.origin.y - p1.y + o - q.y,
                      m_frameRect.size.width, m_frameRect.size.height - o);

    CCPoint delta = m_target - clampToFrame(m_target, view);
    if (m_placementPending && m_hasTarget) measurePlacement(delta);
    CCPoint push;
    if (m_sceneModel) {
        QZPInputController* hub = QZPInputController::sharedIfExists();
        for (const EdgeCheck& check : kEdgeOrder) {
            float& component = check.vertical ? delta.y : delta.x;
            if (component * static_cast<float>(check.sign) <= 0) continue;
            if (m_owed[static_cast<size_t>(check.edge)] > 0) continue; // placed over the target: it follows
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

    const CCPoint moved = follow(delta);
    setPosition(p1 - moved);
    m_lastMovement = p0 - getPosition();
    // Told from its parts, not from positions that may be far from the origin.
    m_lastTravel = scroll + moved - m_lastPlacement;
}

void QZPGameFieldCamera::measurePlacement(const CCPoint& delta)
{
    m_placementPending = false;
    for (const EdgeCheck& check : kEdgeOrder) m_owed[static_cast<size_t>(check.edge)] = beyond(check, delta);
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
