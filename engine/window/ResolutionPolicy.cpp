#include "engine/window/ResolutionPolicy.h"

#include <algorithm>
#include <cmath>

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
    CCSize design = designSize;
    switch (policy) {
    case kResolutionNoBorder:
        scaleX = scaleY = std::max(scaleX, scaleY);
        break;
    case kResolutionShowAll:
        scaleX = scaleY = std::min(scaleX, scaleY);
        break;
    case kResolutionFixedHeight:
        scaleX = scaleY;
        design.width = std::ceil(frameSize.width / scaleX);
        break;
    case kResolutionFixedWidth:
        scaleY = scaleX;
        design.height = std::ceil(frameSize.height / scaleY);
        break;
    default:
        break;
    }

    const float viewWidth = design.width * scaleX;
    const float viewHeight = design.height * scaleY;
    layout.designSize = design;
    layout.scaleX = scaleX;
    layout.scaleY = scaleY;
    layout.viewPort = CCRect((frameSize.width - viewWidth) / 2, (frameSize.height - viewHeight) / 2, viewWidth,
                             viewHeight);
    if (policy == kResolutionNoBorder) {
        layout.visibleSize = CCSize(frameSize.width / scaleX, frameSize.height / scaleY);
        layout.visibleOrigin = CCPoint((design.width - layout.visibleSize.width) / 2,
                                       (design.height - layout.visibleSize.height) / 2);
    } else {
        layout.visibleSize = design;
        layout.visibleOrigin = CCPointZero;
    }
    return layout;
}

} // namespace engine
