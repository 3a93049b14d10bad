#pragma once

#include "engine/scene/CCLayer.h"
#include "engine/scene/CCTypes.h"

#include <initializer_list>

namespace engine {

class CCArray;
class CCMenuItem;

// Touch priority of menus: ahead of the ordinary delegates (priority 0).
constexpr int kCCMenuHandlerPriority = -128;

enum tCCMenuState {
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch,
};

// A layer of menu items that follows one touch at a time: the item under
// the touch is selected while the touch stays on it and activated when the
// touch ends there. A menu claims only touches that begin on an enabled,
// visible item. With the block-touch flag (the default) it swallows the
// touches it claims; without it they go on to the delegates after it.
class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    static CCMenu* create();
    static CCMenu* createWithBlockTouch(bool blockTouch);
    static CCMenu* createWithItem(CCMenuItem* item);
    static CCMenu* createWithArray(CCArray* items);
    static CCMenu* create(std::initializer_list<CCMenuItem*> items);
    bool initWithArray(CCArray* items, bool blockTouch);

    bool isBlockTouch() const { return m_blockTouch; }
    // Takes effect at the next registration (onEnter).
    void setBlockTouch(bool blockTouch) { m_blockTouch = blockTouch; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setHandlerPriority(int priority);
    tCCMenuState getState() const { return m_state; }
    CCMenuItem* getSelectedItem() const { return m_selectedItem; }

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void onExit() override;
    // Lets go of the item a touch holds, without activating it, as on leaving.
    void stopTouches() override;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The first enabled, visible item under the touch, in child order.
    CCMenuItem* itemForTouch(CCTouch* touch) const;

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() const override { return m_color; }
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override { return m_opacity; }

private:
    void letGoOfTouch();

    bool m_blockTouch = true;
    bool m_enabled = true;
    tCCMenuState m_state = kCCMenuStateWaiting;
    CCMenuItem* m_selectedItem = nullptr; // a child; not retained
    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
};

} // namespace engine
