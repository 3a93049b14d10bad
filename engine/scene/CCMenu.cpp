/*
 * Builds menus of items and follows one touch at a time to pick and activate the item under it. A
 * menu is a layer registered as a targeted touch delegate. ccTouchBegan selects the item hit,
 * ccTouchMoved moves the selection as the finger crosses items, and ccTouchEnded activates
 * whatever is selected when the finger lifts. m_state and m_selectedItem are the shared tracking
 * state: every path that ends tracking (end, cancel, exit, stopTouches) resets both, and removing
 * a child clears a selection that points at it.
 */
#include "engine/scene/CCMenu.h"

#include "engine/base/CCArray.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCMenuItem.h"

namespace engine {

// Plain create blocks touches, like createWithArray.
CCMenu* CCMenu::create() { return createWithArray(nullptr); }

CCMenu* CCMenu::createWithBlockTouch(bool blockTouch)
{
    auto* menu = new CCMenu();
    if (!menu->initWithArray(nullptr, blockTouch)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// A null item is left out, which gives an empty menu.
CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create({item}); }

CCMenu* CCMenu::createWithArray(CCArray* items)
{
    auto* menu = new CCMenu();
    if (!menu->initWithArray(items, true)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

CCMenu* CCMenu::create(std::initializer_list<CCMenuItem*> items)
{
    CCArray* array = CCArray::create();
    for (CCMenuItem* item : items)
        if (item) array->addObject(item);
    return createWithArray(array);
}

bool CCMenu::initWithArray(CCArray* items, bool blockTouch)
{
    if (!CCLayer::init()) return false;
    m_blockTouch = blockTouch;
    // The menu is not running yet, so these calls only store values; the registration itself comes
    // in onEnter through the override below.
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_enabled = true;
    // Items are placed around the window's centre unless moved.
    const CCSize& win = CCDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(win);
    // The anchor is ignored for position, so the menu's lower-left corner sits at the window
    // centre and items at (0, 0) show there.
    setPosition(win.width / 2, win.height / 2);
    if (items) {
        int z = 0;
        // Objects that are not menu items are skipped, and items get z orders 0, 1, 2 and so on in
        // array order.
        for (CCObject* object : *items)
            if (auto* item = dynamic_cast<CCMenuItem*>(object)) addChild(item, z++);
    }
    m_selectedItem = nullptr;
    m_state = kCCMenuStateWaiting;
    return true;
}

void CCMenu::setHandlerPriority(int priority)
{
    setTouchPriority(priority);
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // Moves an existing registration to the new priority as well.
    if (dispatcher->isRegistered(this)) dispatcher->setPriority(priority, this);
}

void CCMenu::registerWithTouchDispatcher()
{
    // Always a targeted delegate, whatever the touch mode; m_blockTouch decides whether claimed
    // touches are swallowed.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), m_blockTouch);
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) const
{
    CCArray* children = getChildren();
    if (!children) return nullptr;
    const CCPoint location = touch->getLocation();
    // The first hit in child order wins. Bounds are inclusive, so on a 100 × 40 item the local
    // point (100, 40) still hits.
    for (CCObject* object : *children) {
        auto* item = dynamic_cast<CCMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const CCPoint local = item->convertToNodeSpace(location);
        const CCSize& size = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return item;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // A second touch is refused while one is being tracked, and so is a touch on a hidden or
    // disabled menu.
    if (m_state != kCCMenuStateWaiting || !isVisible() || !m_enabled) return false;
    // A hidden ancestor hides the menu too, so the menu then takes no touch.
    for (CCNode* node = getParent(); node; node = node->getParent())
        if (!node->isVisible()) return false;
    m_selectedItem = itemForTouch(touch);
    // Returning false leaves the touch to other delegates.
    if (!m_selectedItem) return false;
    m_state = kCCMenuStateTrackingTouch;
    m_selectedItem->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    if (m_state != kCCMenuStateTrackingTouch) return;
    CCMenuItem* current = itemForTouch(touch);
    // Dragging off every item leaves no selection, and moving back onto one selects it again.
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch*, CCEvent*)
{
    if (m_state != kCCMenuStateTrackingTouch) return;
    // State and selection are reset before the handler runs, so the menu is already waiting if the
    // handler uses it again.
    m_state = kCCMenuStateWaiting;
    // The handler may take the menu or the item off the scene.
    RefPtr<CCMenu> keepMenu(this);
    RefPtr<CCMenuItem> item(m_selectedItem);
    m_selectedItem = nullptr;
    // A touch that ends away from every item activates nothing.
    if (item) {
        item->unselected();
        item->activate();
    }
}

void CCMenu::ccTouchCancelled(CCTouch*, CCEvent*)
{
    // Ends tracking without activating; the item is only unselected.
    letGoOfTouch();
}

void CCMenu::onExit()
{
    letGoOfTouch();
    CCLayer::onExit();
}

void CCMenu::stopTouches()
{
    letGoOfTouch();
    CCLayer::stopTouches();
}

void CCMenu::letGoOfTouch()
{
    if (m_state != kCCMenuStateTrackingTouch) return;
    m_state = kCCMenuStateWaiting;
    RefPtr<CCMenuItem> item(m_selectedItem);
    m_selectedItem = nullptr;
    if (item) item->unselected();
}

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    // Tracking goes on with no selection, so the finger can still pick another item; without this
    // the menu would keep a pointer to an item it no longer holds.
    if (child && child == m_selectedItem) m_selectedItem = nullptr;
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    // Unlike removeChild, this also ends tracking.
    m_selectedItem = nullptr;
    m_state = kCCMenuStateWaiting;
    CCLayer::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::setColor(const ccColor3B& color)
{
    m_color = color;
    // The colour is stored and passed on to each child that takes one.
    if (CCArray* children = getChildren())
        for (CCObject* object : *children)
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(object)) rgba->setColor(color);
}

void CCMenu::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    if (CCArray* children = getChildren())
        for (CCObject* object : *children)
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(object)) rgba->setOpacity(opacity);
}

} // namespace engine
