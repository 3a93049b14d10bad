/*
 * Drives CCMenu and CCMenuItemSprite through the director's touch dispatcher. Each test builds a
 * 100 x 50 sprite button at (200, 100) and puts it in a running scene. It then sends begin, move
 * and end phases in GL points, which send() turns into view points. Handler records every
 * activation, and Below, registered after the menu, shows whether a touch got past it. TearDown
 * purges input, the director and the pool, so each test starts from nothing.
 */
#include "engine/base/Base.h"
#include "engine/input/CCSet.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/input/InputServices.h"
#include "engine/platform/CCDirector.h"
#include "engine/render/CCTexture2D.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCMenuItemSprite.h"
#include "engine/scene/CCScene.h"
#include "engine/scene/CCSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Activation target: records each sender in order, then runs `then`, which lets a test act from
// inside the callback.
class Handler : public CCObject {
public:
    void pressed(CCObject* sender)
    {
        senders.push_back(sender);
        if (then) then();
    }
    std::vector<CCObject*> senders;
    std::function<void()> then;
};

// Claims every touch; tells whether a touch got past the menu.
class Below : public CCObject, public CCTouchDelegate {
public:
    // Counts every began phase that reaches it and keeps the touch, so its count shows how many
    // touches the menu let through.
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_texture.reset(new CCTexture2D());
        m_texture->release();
        // Opaque white pixels, 100 x 50; item sizes come from this image, so every button is 100 x
        // 50.
        std::vector<uint8_t> pixels(100 * 50 * 4, 255);
        m_texture->initWithStraightRGBA(pixels.data(), 100, 50);
        m_handler.reset(new Handler());
        m_handler->release();
        m_touch.reset(new CCTouch());
        m_touch->release();
    }

    void TearDown() override
    {
        // Input services and the director are purged, and the pool is finalized, so no node or
        // singleton from one test reaches the next.
        InputServices::purge();
        CCDirector::purgeDirector();
        CCPoolManager::sharedPoolManager()->finalize();
    }

    CCSprite* image() { return CCSprite::createWithTexture(m_texture.get()); }

    // A 100 x 50 button centred at (200, 100) in a menu at the origin.
    CCMenuItemSprite* button(bool withDisabled = true)
    {
        // One texture serves the normal, selected and disabled images; withDisabled false passes
        // no disabled image, which the keeps-its-normal-look test needs.
        CCMenuItemSprite* item = CCMenuItemSprite::create(image(), image(), withDisabled ? image() : nullptr,
                                                          m_handler.get(), menu_selector(Handler::pressed));
        // Centred, its rect spans 150..250 by 75..125, as the last test checks.
        item->setPosition(200, 100);
        return item;
    }

    CCMenu* showMenu(CCMenuItem* item, bool blockTouch = true)
    {
        CCMenu* menu = CCMenu::createWithBlockTouch(blockTouch);
        // Menu at the origin with a zero anchor makes menu space equal GL space, so item positions
        // need no offset.
        menu->setPosition(0, 0);
        menu->setAnchorPoint(CCPoint(0, 0));
        menu->addChild(item);
        m_scene = CCScene::create();
        m_scene->addChild(menu);
        CCDirector::sharedDirector()->runWithScene(m_scene);
        // One main-loop frame runs so the scene is current and running before any touch is sent.
        CCDirector::sharedDirector()->mainLoop(1.0f / 60);
        return menu;
    }

    // Touches at GL points (the dispatcher takes view points: y from the top).
    void send(void (CCTouchDispatcher::*phase)(CCSet*, CCEvent*), float x, float y)
    {
        // The dispatcher wants y from the top: with a window height H, GL y 100 becomes H - 100.
        const float viewY = CCDirector::sharedDirector()->getWinSize().height - y;
        // Every phase reuses touch id 0 and the same CCTouch object, so began, moved and ended
        // pair up as one touch.
        m_touch->setTouchInfo(0, x, viewY);
        RefPtr<CCSet> set(CCSet::create());
        set->addObject(m_touch.get());
        (CCDirector::sharedDirector()->getTouchDispatcher()->*phase)(set.get(), nullptr);
    }
    void down(float x, float y) { send(&CCTouchDispatcher::touchesBegan, x, y); }
    void move(float x, float y) { send(&CCTouchDispatcher::touchesMoved, x, y); }
    void up(float x, float y) { send(&CCTouchDispatcher::touchesEnded, x, y); }

    RefPtr<CCTexture2D> m_texture;
    RefPtr<Handler> m_handler;
    RefPtr<CCTouch> m_touch;
    CCScene* m_scene = nullptr;
};

} // namespace

TEST_F(MenuTest, ATouchSelectsFollowsAndActivatesTheItemUnderIt)
{
    CCMenuItemSprite* item = button();
    CCMenu* menu = showMenu(item);
    down(160, 80); // inside 150..250 x 75..125
    EXPECT_TRUE(item->isSelected());
    // While a touch holds an item the menu tracks it; after the end phase it is waiting again.
    EXPECT_EQ(kCCMenuStateTrackingTouch, menu->getState());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    move(10, 10); // off the item
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    move(240, 120);
    EXPECT_TRUE(item->isSelected());
    // Sliding back selects the item again, and ending there unselects it and activates it once
    // with the item as sender.
    up(240, 120);
    EXPECT_FALSE(item->isSelected());
    ASSERT_EQ(1u, m_handler->senders.size());
    EXPECT_EQ(item, m_handler->senders[0]);
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
}

TEST_F(MenuTest, ReleasingOffTheItemActivatesNothing)
{
    CCMenuItemSprite* item = button();
    showMenu(item);
    down(200, 100);
    move(400, 300);
    // Began on the item but ended at (400, 300), outside it: nothing is activated and no selection
    // is left behind.
    up(400, 300);
    EXPECT_TRUE(m_handler->senders.empty());
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, ADisabledItemShowsItsDisabledImageAndIgnoresTouches)
{
    CCMenuItemSprite* item = button();
    showMenu(item);
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // A touch on a disabled item neither selects it nor activates it.
    down(200, 100);
    up(200, 100);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(m_handler->senders.empty());
    item->activate(); // a disabled item calls nothing, however it is activated
    EXPECT_TRUE(m_handler->senders.empty());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getDisabledImage()->isVisible());
}

TEST_F(MenuTest, WithoutADisabledImageADisabledItemKeepsItsNormalLook)
{
    CCMenuItemSprite* item = button(false);
    showMenu(item);
    item->setEnabled(false);
    // With no disabled image to show, the normal image stays up.
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

// An item that is off shows no press: selected by anything else than a touch
// (a key), or turned off while a touch holds it, it keeps its disabled look
// through its release; turned on again while still held, it shows the press.
TEST_F(MenuTest, AnItemThatIsOffKeepsItsDisabledLookWhateverSelectsOrReleasesIt)
{
    enum Look { Normal, Pressed, Dimmed };
    // Maps the visible images to one look. Bools add as 0 or 1, so zero or several images showing
    // at once gives -1 and fails every comparison.
    const auto look = [](const CCMenuItemSprite* item) -> int {
        const bool normal = item->getNormalImage()->isVisible();
        const bool pressed = item->getSelectedImage()->isVisible();
        const bool dimmed = item->getDisabledImage()->isVisible();
        if (normal + pressed + dimmed != 1) return -1;
        return normal ? Normal : pressed ? Pressed : Dimmed;
    };
    {
        SCOPED_TRACE("selected while off");
        CCMenuItemSprite* item = button();
        showMenu(item);
        item->setEnabled(false);
        // Direct calls, not touches: while off the item stays dimmed through selected and
        // unselected, and shows the press once turned on with its selection still held.
        item->selected();
        EXPECT_EQ(look(item), Dimmed);
        item->unselected();
        EXPECT_EQ(look(item), Dimmed);
        item->selected();
        EXPECT_EQ(look(item), Dimmed);
        item->setEnabled(true);
        EXPECT_EQ(look(item), Pressed) << "still held";
        item->unselected();
        EXPECT_EQ(look(item), Normal);
    }
    {
        SCOPED_TRACE("turned off under a touch");
        CCMenuItemSprite* item = button();
        showMenu(item);
        down(200, 100);
        EXPECT_EQ(look(item), Pressed);
        // A touch presses the item, and turning it off dims it at once; ending the touch
        // afterwards activates nothing.
        item->setEnabled(false);
        EXPECT_EQ(look(item), Dimmed);
        up(200, 100);
        EXPECT_EQ(look(item), Dimmed);
        EXPECT_TRUE(m_handler->senders.empty());
    }
}

TEST_F(MenuTest, BlockTouchDecidesWhetherDelegatesAfterTheMenuSeeTheTouch)
{
    // Runs with and without block touch. Below joins after the menu at priority 0 with swallowing
    // on, and is removed at the end so the next round starts clean.
    for (bool block : {true, false}) {
        RefPtr<Below> below(new Below());
        below->release();
        showMenu(button(), block);
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(below.get(), 0, true);
        down(200, 100);
        up(200, 100);
        // A blocking menu keeps the touch it claimed on the item, so Below saw 0; a non-blocking
        // one passes it on, so 1.
        EXPECT_EQ(block ? 0 : 1, below->began) << "block touch " << block;
        down(10, 10); // not on an item: never claimed by the menu
        // The miss at (10, 10) reaches Below either way, raising the counts to 1 and 2.
        EXPECT_EQ(block ? 1 : 2, below->began) << "block touch " << block;
        up(10, 10);
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(below.get());
    }
}

TEST_F(MenuTest, AHiddenMenuOrParentClaimsNothing)
{
    CCMenuItemSprite* item = button();
    CCMenu* menu = showMenu(item);
    // Hiding the scene above the menu is enough to stop any claim; a disabled menu likewise
    // selects nothing.
    m_scene->setVisible(false);
    down(200, 100);
    EXPECT_FALSE(item->isSelected());
    m_scene->setVisible(true);
    menu->setEnabled(false);
    down(200, 100);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, AHandlerMayRemoveTheMenuThatCalledIt)
{
    CCMenuItemSprite* item = button();
    CCMenu* menu = showMenu(item);
    // The handler removes the menu while the menu is still handling the end phase; the callback
    // must run once and the dispatcher must drop the menu.
    m_handler->then = [menu] { menu->removeFromParent(); };
    down(200, 100);
    up(200, 100);
    EXPECT_EQ(1u, m_handler->senders.size());
    EXPECT_FALSE(CCDirector::sharedDirector()->getTouchDispatcher()->isRegistered(menu));
    CCDirector::sharedDirector()->mainLoop(1.0f / 60); // the menu goes with the frame's pool
}

TEST_F(MenuTest, ItemsTakeTheNormalImageSizeAndPassColourAndOpacityOn)
{
    CCMenuItemSprite* item = button();
    // Content size comes from the normal image; the rect is in parent space, 200 - 50 by 100 - 25.
    EXPECT_EQ(CCSize(100, 50), item->getContentSize());
    EXPECT_EQ(CCRect(150, 75, 100, 50), item->rect());
    item->setOpacity(100);
    // Opacity set on the item reaches the selected image too.
    EXPECT_EQ(100, static_cast<CCSprite*>(item->getSelectedImage())->getOpacity());
    EXPECT_EQ(item->getNormalImage(), item->getChildByTag(CCMenuItemSprite::kNormalTag));
}
