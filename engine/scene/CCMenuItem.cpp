/*
 * Implements the base menu item. Construction centres the anchor, and init stores the target and
 * selector and resets both flags. activate calls the stored selector with the item as sender, but
 * only when the item is enabled and both target and selector are set. rect derives the item's area
 * from its position, size and anchor.
 */
#include "engine/scene/CCMenuItem.h"

namespace engine {

CCMenuItem::CCMenuItem() { setAnchorPoint(CCPoint(0.5f, 0.5f)); }

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector)
{
    auto* item = new CCMenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector)
{
    if (!CCNode::init()) return false;
    setTarget(target, selector);
    m_enabled = true;
    m_selected = false;
    return true;
}

CCRect CCMenuItem::rect() const
{
    const CCSize& size = getContentSize();
    const CCPoint& anchor = getAnchorPoint();
    // The origin is the position minus the anchor's share of the size: position (100, 50), size
    // 40x20 and anchor (0.5, 0.5) give a rect at (80, 40) of 40x20.
    return CCRect(getPosition().x - size.width * anchor.x, getPosition().y - size.height * anchor.y, size.width,
                  size.height);
}

void CCMenuItem::activate()
{
    if (!m_enabled) return;
    CCObject* target = m_target;
    const SEL_MenuHandler selector = m_selector;
    if (target && selector) (target->*selector)(this);
}

void CCMenuItem::selected() { m_selected = true; }

void CCMenuItem::unselected() { m_selected = false; }

void CCMenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector)
{
    m_target = target;
    m_selector = selector;
}

} // namespace engine
