#pragma once
// One tile of a parallax strip as the scroll node keeps it: where the tile
// started, how far it jumps when it wraps, its own drift and how strongly
// the scroll moves it. A record only; it is never shown.

#include "engine/scene/CCLayer.h"

class CCParallaxScrollOffset : public engine::CCLayer {
public:
    // An autoreleased record for the node; the node is placed at `position`
    // with anchor (0, 0). Null for a null node.
    static CCParallaxScrollOffset* create(engine::CCNode* node, const engine::CCPoint& ratio,
                                          const engine::CCPoint& position, const engine::CCPoint& scrollOffset,
                                          const engine::CCPoint& relVelocity);

    bool init() override;

    virtual const engine::CCPoint& getScrollOffset() const { return m_scrollOffset; }
    virtual void setScrollOffset(const engine::CCPoint& offset) { m_scrollOffset = offset; }
    virtual const engine::CCPoint& getOrigPosition() const { return m_origPosition; }
    virtual void setOrigPosition(const engine::CCPoint& position) { m_origPosition = position; }
    virtual const engine::CCPoint& getRelVelocity() const { return m_relVelocity; }
    virtual void setRelVelocity(const engine::CCPoint& velocity) { m_relVelocity = velocity; }
    virtual const engine::CCPoint& getRatio() const { return m_ratio; }
    virtual void setRatio(const engine::CCPoint& ratio) { m_ratio = ratio; }
    virtual engine::CCNode* getTheChild() const { return m_theChild; }
    virtual void setTheChild(engine::CCNode* child) { m_theChild = child; }

private:
    engine::CCPoint m_scrollOffset;
    engine::CCPoint m_origPosition;
    engine::CCPoint m_relVelocity;
    engine::CCPoint m_ratio;
    // Not retained: the scroll node holds the tile as its child.
    engine::CCNode* m_theChild = nullptr;
};
