#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace engine {

// One finger (here: the mouse). View coordinates are design-resolution points
// with the origin at the top-left, as the window reports them; the plain
// locations are GL coordinates (origin at the bottom-left), converted by the
// director.
class CCTouch : public CCObject {
public:
    int getID() const { return m_id; }

    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // Location minus previous location, in GL coordinates.
    CCPoint getDelta() const;

    // The first call for a touch also sets the start and previous locations.
    void setTouchInfo(int id, float x, float y);

private:
    int m_id = 0;
    bool m_startPointCaptured = false;
    CCPoint m_point;
    CCPoint m_prevPoint;
    CCPoint m_startPoint;
};

} // namespace engine
