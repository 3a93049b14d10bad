#pragma once
// A strip of tiles that scrolls endlessly: every scroll moves each tile by
// the velocity times its own ratio, and a tile that left the visible range
// jumps to the other end of the strip. Wrapping is one jump per scroll, by
// the strip length, so a tile always comes back whatever the step.

#include "engine/base/CCArray.h"
#include "engine/scene/CCLayer.h"

#include <vector>

class CCParallaxScrollNode : public engine::CCLayer {
public:
    // Autoreleased; null when init fails.
    static CCParallaxScrollNode* create();
    ~CCParallaxScrollNode() override;

    // Range = the window size, anchor (0, 0), child rotation 0.
    bool init() override;

    // Adds the node as a tile centred at `position` plus half its scaled size.
    void addScrollChild(engine::CCNode* node, int z, const engine::CCPoint& ratio, const engine::CCPoint& position,
                        const engine::CCPoint& scrollOffset, const engine::CCPoint& relVelocity);
    // Lays the tiles out one after the other along `direction`, `padding`
    // apart; the whole strip is their scroll offset.
    void addRepeatedChildren(const std::vector<engine::CCNode*>& tiles, int z, const engine::CCPoint& ratio,
                             const engine::CCPoint& position, const engine::CCPoint& direction,
                             const engine::CCPoint& relVelocity, const engine::CCPoint& padding);
    // Moves every tile by (velocity + its own velocity) x 32 x dt x its ratio.
    void scroll(const engine::CCPoint& velocity, float dt);

    const engine::CCSize& range() const { return m_range; }
    void setRange(const engine::CCSize& range) { m_range = range; }
    float childRotation() const { return m_childRotation; }
    void setChildRotation(float degrees) { m_childRotation = degrees; }
    // The tile records, in the order added.
    engine::CCArray* offsets() const { return m_offsets; }

private:
    engine::CCSize m_range;
    engine::CCArray* m_offsets = nullptr; // retained
    float m_childRotation = 0;
};
