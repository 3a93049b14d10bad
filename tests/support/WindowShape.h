#pragma once

// Headless tests of a window of another shape than the design's: the
// director is told what the window layer would tell it for a window of that
// size (the design area fitted under the policy), so screens and the field
// lay themselves out as in such a window.
#include "engine/base/CCGeometry.h"
#include "engine/platform/CCDirector.h"
#include "engine/window/ResolutionPolicy.h"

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

} // namespace testing_support
