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
    m_lastMovement = CCPoint();
}

void QZPGameFieldCamera::fitFrameToWindow()
{
    // The scene's fractions are shares of the window, not of the design
    // area: a window of another shape shows more or less than the design
    // area around its middle, and the frame keeps its place in what is seen.
    m_window = visibleWindowRect();
    const CCRect f = m_sceneModel->objectFrameRect();
    m_frameRect = CCRect(m_window.origin.x + f.origin.x * m_window.size.width,
                         m_window.origin.y + f.origin.y * m_window.size.height, f.size.width * m_window.size.width,
                         f.size.height * m_window.size.height);
}

void QZPGameFieldCamera::setTarget(const CCPoint& target)
{
    if (target.x == 0 && target.y == 0) return;
    m_target = target;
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

void QZPGameFieldCamera::update(float dt)
{
    QZPGameplaySettings* settings = QZPGameplaySettings::instance();
    const CCPoint p0 = getPosition();
    // A window that changed its shape moves the frame with it; the target stays.
    if (m_sceneModel && !(visibleWindowRect() == m_window)) fitFrameToWindow();

    // Auto-scroll along the game direction: v pixels a frame at 60 frames a second.
    const double angle = -static_cast<double>(settings->gameplayAngleDirection()) * 0.017453292;
    const CCPoint d(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
    const float v = settings->currentGameSpeed();
    const CCPoint p1 = p0 - d * (v * dt * 60.0f);
    setPosition(p1);

    // Without a banner the frame's bottom lies 40 pixels lower.
    const float o = QZAdController::shared()->isBannerShown() ? 0.0f : -40.0f;
    const CCPoint q = engine::CCDirector::sharedDirector()->getContentOffset();
    const CCRect view(m_frameRect.origin.x - p1.x - q.x, m_frameRect.origin.y - p1.y + o - q.y,
                      m_frameRect.size.width, m_frameRect.size.height - o);

    CCPoint delta = m_target - clampToFrame(m_target, view);
    CCPoint push;
    if (m_sceneModel) {
        struct EdgeCheck {
            int edge;
            bool vertical;
            int sign;
        };
        static const EdgeCheck order[] = {
            {kEdgeBottom, true, -1}, {kEdgeRight, false, 1}, {kEdgeTop, true, 1}, {kEdgeLeft, false, -1}};
        QZPInputController* hub = QZPInputController::sharedIfExists();
        for (const EdgeCheck& check : order) {
            float& component = check.vertical ? delta.y : delta.x;
            if (component * static_cast<float>(check.sign) <= 0) continue;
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

    setPosition(p1 - delta * m_followFactor);
    m_lastMovement = p0 - getPosition();
}
