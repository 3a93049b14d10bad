/*
 * Tests MouseTouchInput, which turns SDL mouse events handled by the shared GL view into a single
 * touch for the director's touch dispatcher. The fixture sets a 568×320 window for a 1136×640
 * design size and registers a swallowing WhereDelegate at priority 0 that records GL locations and
 * touch ids. The tests expect only the left button to begin a touch and motion to count only while
 * it is held. Losing focus or destroying the MouseTouchInput should cancel a held touch, and a
 * press filter decides whether a new press may begin one.
 */
#include "InputTestSupport.h"

#include "engine/input/MouseTouchInput.h"
#include "engine/window/CCEGLView.h"

#include <SDL2/SDL.h>

using namespace engine;
using input_test::InputTest;

namespace {

// Remembers where each touch call happened, in GL points.
class WhereDelegate : public CCObject, public CCTouchDelegate {
public:
    // Records where each touch begins and which id it has.
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override
    {
        points.push_back(touch->getLocation());
        ids.push_back(touch->getID());
        return true;
    }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { points.push_back(touch->getLocation()); }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { points.push_back(touch->getLocation()); }
    // Cancellations are only counted, since their location does not matter here.
    void ccTouchCancelled(CCTouch*, CCEvent*) override { ++cancelled; }
    std::vector<CCPoint> points;
    std::vector<int> ids;
    int cancelled = 0;
};

class MouseTouchInputTest : public InputTest {
protected:
    void SetUp() override
    {
        m_view = CCEGLView::sharedOpenGLView();
        // A window half the design size: one window pixel is two design points.
        m_view->setFrameSize(568, 320);
        // Both sizes have the ratio 1.775, so the scale is exactly 2 on each axis and the policy
        // crops nothing.
        m_view->setDesignResolutionSize(1136, 640, kResolutionNoBorder);
        m_where.reset(new WhereDelegate());
        m_where->release();
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(m_where.get(), 0, true);
    }
    void TearDown() override
    {
        // The view is purged before the base teardown purges the director.
        CCEGLView::purgeSharedOpenGLView();
        InputTest::TearDown();
    }

    static SDL_Event button(Uint32 type, Uint8 which, int x, int y)
    {
        // Zero-initialised, so every field not set below is zero.
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    CCEGLView* m_view = nullptr;
    RefPtr<WhereDelegate> m_where;
};

} // namespace

TEST_F(MouseTouchInputTest, TheLeftButtonIsOneTouchInDesignPoints)
{
    // Listens to the view only while this object lives, as the second test shows.
    MouseTouchInput mouse(m_view);
    m_view->handleEvent(motion(5, 5)); // no button: no touch
    // The right button begins nothing.
    m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    EXPECT_TRUE(m_where->points.empty());
    m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    // (110, 60) px becomes (220, 120) design points, and 640 − 120 gives GL y 520. The release at
    // (120, 70) maps in the same way to (240, 500).
    m_view->handleEvent(motion(110, 60));
    m_view->handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70));
    EXPECT_FALSE(mouse.isTouching());
    // (100, 50) px -> (200, 100) design points from the top -> (200, 540) GL.
    EXPECT_EQ((std::vector<CCPoint>{CCPoint(200, 540), CCPoint(220, 520), CCPoint(240, 500)}), m_where->points);
    EXPECT_EQ((std::vector<int>{0}), m_where->ids);
}

TEST_F(MouseTouchInputTest, LosingFocusCancelsAHeldTouchAndRemovalStopsListening)
{
    {
        MouseTouchInput mouse(m_view);
        m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        m_view->handleEvent(focus);
        EXPECT_EQ(1, m_where->cancelled);
        EXPECT_FALSE(mouse.isTouching());
        m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10)); // held when the glue goes
    }
    // Destroying the MouseTouchInput cancels the touch held by the second press.
    EXPECT_EQ(2, m_where->cancelled);
    m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // The press after destruction reaches nothing, so only the two earlier begins were recorded.
    EXPECT_EQ(2u, m_where->points.size());
}

// While presses are not taken (a new screen waits for its pictures) a press
// begins no touch, and its drag and release reach nothing; a touch begun
// before goes on to its end.
TEST_F(MouseTouchInputTest, APressNotTakenBeginsNoTouch)
{
    MouseTouchInput mouse(m_view);
    bool taking = true;
    // The filter is asked on each press and reads taking by reference, so flipping the flag takes
    // effect on the next press.
    mouse.setPressFilter([&taking] { return taking; });
    m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // Turned off while a touch is held, so the held touch must still move and end.
    taking = false;
    m_view->handleEvent(motion(20, 20));
    m_view->handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 30));
    EXPECT_EQ(3u, m_where->points.size()) << "the touch begun before ends";
    m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40));
    EXPECT_FALSE(mouse.isTouching());
    m_view->handleEvent(motion(50, 50));
    m_view->handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 60));
    EXPECT_EQ(3u, m_where->points.size()) << "a press not taken reached the dispatcher";
    taking = true;
    m_view->handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 70, 70));
    EXPECT_TRUE(mouse.isTouching());
    // The fourth point is the begin of the press at (70, 70).
    EXPECT_EQ(4u, m_where->points.size());
}
