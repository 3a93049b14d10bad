#pragma once

// Headless tests of a window of another shape than the design's: the
// director is told what the window layer would tell it for a window of that
// size (the design area fitted under the policy), so screens and the field
// lay themselves out as in such a window.
#include "engine/base/CCGeometry.h"
#include "engine/platform/CCDirector.h"
#include "engine/window/ResolutionPolicy.h"

#include <ostream>

namespace testing_support {

// The part of the design space the window shows.
inline engine::CCRect showWindowShape(float width, float height, engine::ResolutionPolicy policy,
                                      const engine::CCSize& design = engine::CCSize(1136, 640))
{
    const engine::DesignLayout layout = engine::computeDesignLayout(engine::CCSize(width, height), design, policy);
    engine::ViewMetrics metrics;
    metrics.winSize = layout.designSize;
    metrics.visibleOrigin = layout.visibleOrigin;
    metrics.visibleSize = layout.visibleSize;
    metrics.contentScale = layout.scaleX;
    engine::CCDirector::sharedDirector()->setViewMetrics(metrics);
    return engine::CCRect(layout.visibleOrigin.x, layout.visibleOrigin.y, layout.visibleSize.width,
                          layout.visibleSize.height);
}

// The demo's screen adjustment (2): the design's width fills the window.
constexpr engine::ResolutionPolicy kDemoPolicy = engine::kResolutionFixedWidth;

// A window of a test's table: its name, its size and the policy the game
// asks for (a fixed height, as the fixtures' games, unless said).
struct WindowShapeCase {
    const char* name;
    float width;
    float height;
    engine::ResolutionPolicy policy = engine::kResolutionFixedHeight;

    engine::CCRect show() const { return showWindowShape(width, height, policy); }
};

// The window shapes of the display goldens, for the demo.
constexpr WindowShapeCase kDemo16x9{"16x9", 568, 320, kDemoPolicy};
constexpr WindowShapeCase kDemo4x3{"4x3", 640, 480, kDemoPolicy};
constexpr WindowShapeCase kDemo21x9{"21x9", 840, 360, kDemoPolicy};
constexpr WindowShapeCase kDemoTall{"tall", 600, 900, kDemoPolicy};

inline void PrintTo(const WindowShapeCase& shape, std::ostream* out)
{
    *out << shape.name;
}

} // namespace testing_support
