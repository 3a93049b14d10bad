#pragma once
// The touch area of an on-screen control: a rectangle of the model's scale
// at time 0 times 100 points, centred on the control node's origin and
// tested in the node's space.

class QZModelObject;
namespace engine {
class CCNode;
class CCTouch;
} // namespace engine

namespace TouchArea {

bool contains(const engine::CCNode* node, const QZModelObject* model, const engine::CCTouch* touch);

} // namespace TouchArea
