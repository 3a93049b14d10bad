#pragma once

// Fitting the game's design area (the fixed coordinate space that screens are
// laid out in) to a window of any shape. Pure maths, testable without a
// window. The design area keeps its size under every policy and its centre is
// the window's centre; the policy only decides the scale, and so how much of
// the area (or of the space around it) the window shows.
#include "engine/base/CCGeometry.h"

namespace engine {

// How the design area is fitted to the window (frame).
enum ResolutionPolicy {
    // Stretched to the frame; the aspect ratio may change.
    kResolutionExactFit,
    // Uniform scale that covers the whole frame; parts of the design area may be cut off.
    kResolutionNoBorder,
    // Uniform scale that shows the whole design area; the borders stay empty.
    kResolutionShowAll,
    // The design height fills the frame; the window shows as much width as its aspect allows
    // (less than the design area, or more around it).
    kResolutionFixedHeight,
    // The design width fills the frame; the window shows as much height as its aspect allows.
    kResolutionFixedWidth,
    kResolutionUnKnown,
};

// The outcome of fitting a design resolution to a frame.
struct DesignLayout {
    CCSize designSize;   // the design area, in points: always the requested size
    float scaleX = 1;    // frame pixels per design point
    float scaleY = 1;
    CCRect viewPort;     // where the design area lies on the frame, pixels from the lower-left
    // The part of the design coordinate space that the frame shows, in points:
    // inside the design area when it is cropped, beyond it when the window is
    // wider or taller; centred on the design area either way.
    CCSize visibleSize;
    CCPoint visibleOrigin;
    // Where the visible part lies on the frame, pixels from the lower-left:
    // the whole frame, except for the borders of kResolutionShowAll.
    CCRect drawRect;
};

// A zero frame or design size gives scale 1 and an empty viewport.
DesignLayout computeDesignLayout(const CCSize& frameSize, const CCSize& designSize, ResolutionPolicy policy);

} // namespace engine
