/*
 * Builds the per-tile record that a parallax scroll node keeps, placing the tile as a side effect.
 * The record stores the tile without retaining it.
 */
#include "objects/CCParallaxScrollOffset.h"

using engine::CCPoint;

bool CCParallaxScrollOffset::init()
{
    if (!engine::CCLayer::init()) return false;
    m_scrollOffset = CCPoint();
    m_origPosition = CCPoint();
    m_relVelocity = CCPoint();
    m_ratio = CCPoint();
    setPosition(CCPoint());
    return true;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::create(engine::CCNode* node, const CCPoint& ratio,
                                                       const CCPoint& position, const CCPoint& scrollOffset,
                                                       const CCPoint& relVelocity)
{
    // A null node yields no record.
    if (!node) return nullptr;
    auto* record = new CCParallaxScrollOffset();
    if (!record->init()) {
        delete record;
        return nullptr;
    }
    record->autorelease();
    // Fields are filled only after init, since init resets them all to zero.
    record->m_scrollOffset = scrollOffset;
    record->m_relVelocity = relVelocity;
    record->m_ratio = ratio;
    record->m_origPosition = position;
    node->setPosition(position);
    node->setAnchorPoint(CCPoint(0, 0));
    record->m_theChild = node;
    return record;
}
