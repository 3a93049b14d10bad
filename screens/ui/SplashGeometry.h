#pragma once

#include "engine/base/CCGeometry.h"

// Placement of the loading splash image: centred on the visible window and
// scaled, keeping its aspect ratio, to cover the whole frame.
namespace SplashGeometry {

engine::CCPoint position(const engine::CCSize& windowSize, const engine::CCPoint& contentOffset);

// Frame wider than the image: its width fills the frame, else its height;
// divided by the view's x scale factor (the sprite lives in design units).
float coverScale(const engine::CCSize& frame, const engine::CCSize& image, float viewScaleX);

} // namespace SplashGeometry
