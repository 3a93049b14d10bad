/*
 * Centres the splash at half the window size less the director's content offset, and finds the
 * scale that makes the image cover the frame.
 */
#include "screens/ui/SplashGeometry.h"

namespace SplashGeometry {

engine::CCPoint position(const engine::CCSize& windowSize, const engine::CCPoint& contentOffset)
{
    return engine::CCPoint(windowSize.width * 0.5f - contentOffset.x, windowSize.height * 0.5f - contentOffset.y);
}

float coverScale(const engine::CCSize& frame, const engine::CCSize& image, float viewScaleX)
{
    if (image.width <= 0 || image.height <= 0 || frame.height <= 0) return 1.0f;
    // The wider side decides. A 1600x900 frame is wider than a 1024x768 image, so the scale is
    // 1600/1024 = 1.5625.
    float scale = frame.width / frame.height > image.width / image.height ? frame.width / image.width
                                                                           : frame.height / image.height;
    if (viewScaleX > 0) scale /= viewScaleX;
    return scale;
}

} // namespace SplashGeometry
