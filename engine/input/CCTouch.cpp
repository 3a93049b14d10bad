/*
 * Stores the view-space points of one touch and converts them to GL space through the shared
 * director on each getter call.
 */
#include "engine/input/CCTouch.h"

#include "engine/platform/CCDirector.h"

namespace engine {

CCPoint CCTouch::getLocation() const { return CCDirector::sharedDirector()->convertToGL(m_point); }

CCPoint CCTouch::getPreviousLocation() const { return CCDirector::sharedDirector()->convertToGL(m_prevPoint); }

CCPoint CCTouch::getStartLocation() const { return CCDirector::sharedDirector()->convertToGL(m_startPoint); }

CCPoint CCTouch::getDelta() const
{
    const CCPoint now = getLocation();
    const CCPoint before = getPreviousLocation();
    // A location of (10, 20) after (4, 25) gives a delta of (6, -5).
    return CCPoint(now.x - before.x, now.y - before.y);
}

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_id = id;
    // On the first call the previous and start points equal the current one, so the first delta is
    // zero.
    m_prevPoint = m_startPointCaptured ? m_point : CCPoint(x, y);
    m_point = CCPoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

} // namespace engine
