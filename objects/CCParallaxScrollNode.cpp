/*
 * Keeps one record per tile in a retained array. On each scroll, every tile moves by the shared
 * velocity plus its own, scaled by its ratio. Tiles are added singly or as a strip laid out along
 * a direction, and the strip length becomes each tile's wrap distance. scroll then wraps each axis
 * of a tile against the range, which init sets to the window size.
 */
#include "objects/CCParallaxScrollNode.h"

#include "engine/platform/CCDirector.h"
#include "objects/CCParallaxScrollOffset.h"

#include <cmath>

using engine::CCNode;
using engine::CCPoint;

namespace {

// Velocities are multiplied by this before dt, so a velocity of 1 for dt 0.5 moves 16 units at
// ratio 1.
constexpr float kStepScale = 32.0f;

CCPoint scaledSize(const CCNode* node)
{
    return CCPoint(node->getContentSize().width * node->getScaleX(),
                   node->getContentSize().height * node->getScaleY());
}

// One axis of the wrap: a tile that left the range jumps by the strip length
// to the end it moves towards.
float wrapped(float position, float size, float delta, float range, float stripLength)
{
    // The test uses the tile's position, which is its centre once addScrollChild sets the anchor.
    // With a strip of 220, a tile 100 wide at -101 moving left gives -1 < 0 and jumps to 119.
    if (delta < 0 && position + size < 0) return position + std::fabs(stripLength);
    if (delta > 0 && position > range) return position - std::fabs(stripLength);
    return position;
}

} // namespace

CCParallaxScrollNode* CCParallaxScrollNode::create()
{
    auto* node = new CCParallaxScrollNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CCParallaxScrollNode::~CCParallaxScrollNode()
{
    CC_SAFE_RELEASE_NULL(m_offsets);
}

bool CCParallaxScrollNode::init()
{
    if (!engine::CCLayer::init()) return false;
    // Releasing first keeps a second init from leaking the array; new gives the one reference that
    // the destructor releases.
    CC_SAFE_RELEASE_NULL(m_offsets);
    m_offsets = new engine::CCArray();
    m_range = engine::CCDirector::sharedDirector()->getWinSize();
    setAnchorPoint(CCPoint(0, 0));
    m_childRotation = 0;
    return true;
}

void CCParallaxScrollNode::addScrollChild(CCNode* node, int z, const CCPoint& ratio, const CCPoint& position,
                                          const CCPoint& scrollOffset, const CCPoint& relVelocity)
{
    if (!node) return;
    const CCPoint centre = position + scaledSize(node) * 0.5f;
    CCParallaxScrollOffset* record = CCParallaxScrollOffset::create(node, ratio, centre, scrollOffset, relVelocity);
    m_offsets->addObject(record);
    // This must come after the record is created, because creation sets anchor (0, 0) at the
    // centre point and this re-centres the anchor there.
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setRotation(m_childRotation);
    addChild(node, z);
}

void CCParallaxScrollNode::addRepeatedChildren(const std::vector<CCNode*>& tiles, int z, const CCPoint& ratio,
                                               const CCPoint& position, const CCPoint& direction,
                                               const CCPoint& relVelocity, const CCPoint& padding)
{
    CCPoint strip;
    for (const CCNode* tile : tiles) {
        const CCPoint size = scaledSize(tile);
        // The strip sums scaled sizes plus direction-weighted padding on both axes: two 100x50
        // tiles with padding (10, 10) along (1, 0) give (220, 100).
        strip = strip + CCPoint(size.x + padding.x * direction.x, size.y + padding.y * direction.y);
    }
    CCPoint p = position;
    for (CCNode* tile : tiles) {
        const CCPoint size = scaledSize(tile);
        addScrollChild(tile, z, ratio, p, strip, relVelocity);
        p = p + CCPoint((size.x + padding.x) * direction.x, (size.y + padding.y) * direction.y);
    }
}

void CCParallaxScrollNode::scroll(const CCPoint& velocity, float dt)
{
    const CCPoint scaled = velocity * kStepScale;
    for (engine::CCObject* object : *m_offsets) {
        auto* record = static_cast<CCParallaxScrollOffset*>(object);
        CCNode* tile = record->getTheChild();
        const CCPoint step = (scaled + record->getRelVelocity() * kStepScale) * dt;
        const CCPoint delta(step.x * record->getRatio().x, step.y * record->getRatio().y);
        CCPoint moved = tile->getPosition() + delta;
        const CCPoint size = scaledSize(tile);
        moved.x = wrapped(moved.x, size.x, delta.x, m_range.width, record->getScrollOffset().x);
        moved.y = wrapped(moved.y, size.y, delta.y, m_range.height, record->getScrollOffset().y);
        tile->setPosition(moved);
    }
}
