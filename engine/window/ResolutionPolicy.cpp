#include "engine/window/ResolutionPolicy.h"

#include <algorithm>

namespace engine {

DesignLayout computeDesignLayout(const CCSize& frameSize, const CCSize& designSize, ResolutionPolicy policy)
{
    DesignLayout layout;
    layout.designSize = designSize;
    layout.visibleSize = designSize;
    if (frameSize.width <= 0 || frameSize.height <= 0 || designSize.width <= 0 || designSize.height <= 0 ||
        policy == kResolutionUnKnown)
        return layout;

    float scaleX = frameSize.width / designSize.width;
    float scaleY = frameSize.height / designSize.height;
    switch (policy) {
    case kResolutionNoBorder: scaleX = scaleY = std::max(scaleX, scaleY); break;
    case kResolutionShowAll: scaleX = scaleY = std::min(scaleX, scaleY); break;
    case kResolutionFixedHeight: scaleX = scaleY; break;
    case kResolutionFixedWidth: scaleY = scaleX; break;
    default: break;
    }
    layout.scaleX = scaleX;
    layout.scaleY = scaleY;

    const float areaWidth = designSize.width * scaleX;
    const float areaHeight = designSize.height * scaleY;
    layout.viewPort = CCRect((frameSize.width - areaWidth) / 2, (frameSize.height - areaHeight) / 2, areaWidth,
                             areaHeight);
    if (policy == kResolutionShowAll) {
        // The whole design area and nothing around it: empty borders.
        layout.drawRect = layout.viewPort;
        return layout;
    }
    // Everything the frame covers, centred on the design area, so that the
    // middle of the design area is the middle of the window.
    layout.visibleSize = CCSize(frameSize.width / scaleX, frameSize.height / scaleY);
    layout.visibleOrigin = CCPoint((designSize.width - layout.visibleSize.width) / 2,
                                   (designSize.height - layout.visibleSize.height) / 2);
    layout.drawRect = CCRect(0, 0, frameSize.width, frameSize.height);
    return layout;
}

} // namespace engine
