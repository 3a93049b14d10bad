#pragma once

namespace engine {

// One reading of the tilt sensor, in g, and its time in seconds.
struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* acceleration) = 0;
};

} // namespace engine
