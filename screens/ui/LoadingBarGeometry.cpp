/*
 * Builds the loading bar's outline and fill corners around a centre point; a fraction of 0.5 ends
 * the fill at p.x.
 */
#include "screens/ui/LoadingBarGeometry.h"

namespace LoadingBarGeometry {

Bar barAt(const engine::CCPoint& p, float fraction)
{
    Bar bar;
    bar.outlineFrom = engine::CCPoint(p.x - 200, p.y - 2);
    bar.outlineTo = engine::CCPoint(p.x + 200, p.y + 2);
    bar.fillFrom = bar.outlineFrom;
    bar.fillTo = engine::CCPoint(p.x - 200 + 400 * fraction, p.y + 2);
    return bar;
}

} // namespace LoadingBarGeometry
