#pragma once

#include "engine/scene/CCNode.h"

namespace engine {

typedef void (CCObject::*SEL_MenuHandler)(CCObject* sender);
#define menu_selector(_SELECTOR) static_cast<::engine::SEL_MenuHandler>(&_SELECTOR)

// An entry of a CCMenu: selected while a touch is on it, activated when the
// touch ends on it, which calls the target's selector with the item. The
// target is not retained (it is usually the screen that owns the menu).
class CCMenuItem : public CCNode {
public:
    CCMenuItem();

    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    // The item's area in its parent's space.
    CCRect rect() const;

    // Calls the selector when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void setTarget(CCObject* target, SEL_MenuHandler selector);
    CCObject* getTarget() const { return m_target; }
    SEL_MenuHandler getSelector() const { return m_selector; }

private:
    CCObject* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace engine
