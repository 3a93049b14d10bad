#pragma once

#include "engine/base/CCGeometry.h"

namespace engine {

// How the design area is fitted to the window (frame).
enum ResolutionPolicy {
    // Stretched to the frame; the aspect ratio may change.
    kResolutionExactFit,
    // Uniform scale that covers the whole frame; parts of the design area may be cut off.
    kResolutionNoBorder,
    // Uniform scale that shows the whole design area; borders may remain.
    kResolutionShowAll,
    // The design height fills the frame; the design width follows the frame's aspect.
    kResolutionFixedHeight,
    // The design width fills the frame; the design height follows the frame's aspect.
    kResolutionFixedWidth,
    kResolutionUnKnown,
};

// The outcome of fitting a design resolution to a frame.
struct DesignLayout {
    CCSize designSize;   // after the fixed-height / fixed-width adjustment
    float scaleX = 1;    // frame pixels per design point
    float scaleY = 1;
    CCRect viewPort;     // where the design area lies on the frame, pixels from the lower-left
    CCSize visibleSize;  // the part of the design area that the frame shows
    CCPoint visibleOrigin;
};

// Pure maths, testable without a window. A zero frame or design size gives
// scale 1 and an empty viewport.
DesignLayout computeDesignLayout(const CCSize& frameSize, const CCSize& designSize, ResolutionPolicy policy);

} // namespace engine
