/*
 * Hit test shared by the on-screen controls; any null argument means no hit.
 */
#include "screens/controls/TouchArea.h"

#include "engine/input/CCTouch.h"
#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelObject.h"

#include <cmath>

namespace TouchArea {

bool contains(const engine::CCNode* node, const QZModelObject* model, const engine::CCTouch* touch)
{
    if (!node || !model || !touch) return false;
    const engine::CCPoint local = node->convertToNodeSpace(touch->getLocation());
    const engine::CCPoint scale = model->scaleAt(0, 0);
    // The half-extent on each axis is the scale's magnitude times 50, edges included: scale (2, 1)
    // accepts |x| ≤ 100 and |y| ≤ 50.
    return std::fabs(local.x) <= std::fabs(scale.x) * 50 && std::fabs(local.y) <= std::fabs(scale.y) * 50;
}

} // namespace TouchArea
