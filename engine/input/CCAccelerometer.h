#pragma once

#include "engine/input/CCAccelerometerDelegate.h"

namespace engine {

// The tilt sensor. One delegate at a time. A desktop has no such sensor, so
// nothing calls `update` here and delegates never hear a reading; the
// controls that use it stay inert.
class CCAccelerometer {
public:
    void setDelegate(CCAccelerometerDelegate* delegate) { m_delegate = delegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_delegate; }
    void setAccelerometerInterval(float interval) { m_interval = interval; }
    float getAccelerometerInterval() const { return m_interval; }

    // Delivers a reading to the delegate (for a sensor driver, or a test).
    void update(double x, double y, double z, double timestamp);

private:
    CCAccelerometerDelegate* m_delegate = nullptr;
    float m_interval = 1.0f / 60.0f;
};

} // namespace engine
