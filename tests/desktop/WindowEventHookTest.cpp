/*
 * Tests that WindowEventHook turns SDL window events and posted user events into calls on a
 * WindowSizeController and into three counted actions. The fixture builds a FakeWindow, a
 * controller with the portrait design size 640x1136, and a hook whose close, end and focus-loss
 * actions only bump counters. It then puts the controller in fullscreen mode and clears the
 * recorded calls, so each test starts fullscreen with an empty call list. handle returns true for
 * events the hook consumes and false for those that must still reach the view.
 */
#include "desktop/PostedEvents.h"
#include "desktop/WindowEventHook.h"
#include "desktop/WindowSizeController.h"

#include "tests/desktop/FakeWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Builds a zeroed SDL_WINDOWEVENT of the given kind; data1 and data2 carry the new width and
// height for size events and the position for moves.
SDL_Event windowEvent(Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Builds a zeroed event of a registered user type; in the mode-request test, code 0 leads to
// windowed placement.
SDL_Event userEvent(Uint32 type, int code = 0)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.user.code = code;
    return event;
}

class WindowEventHookTest : public ::testing::Test {
protected:
    WindowEventHookTest()
        : controller(window, DesignSize{640, 1136}),
          hook(controller, window, WindowEventHook::Actions{[this] { ++closings; }, [this] { ++ends; },
                                                            [this] { ++focusLosses; }})
    {
        // Starting fullscreen makes the first windowed request a real switch, and clearing the
        // calls afterwards keeps the initial placement out of every expectation.
        controller.setWindowMode(true, true);
        window.calls.clear();
    }

    FakeWindow window;
    WindowSizeController controller;
    WindowEventHook hook;
    int closings = 0;
    int ends = 0;
    int focusLosses = 0;
};

} // namespace

TEST_F(WindowEventHookTest, PostedModeRequestSavesAndSwitches)
{
    EXPECT_TRUE(hook.handle(userEvent(PostedEvents::modeRequestType(), 0)));
    // The save comes before the placement; 1152x648 at 384,216 is 60 % of the fake's 1920x1080
    // monitor, centred, and the design size stays portrait.
    EXPECT_EQ(window.calls, (Calls{"save", "place windowed 1152x648@384,216", "frame 1152x648", "design 640x1136"}));
    window.calls.clear();
    // Only the save is recorded the second time, so a request for the current mode saves but
    // neither places nor reframes.
    EXPECT_TRUE(hook.handle(userEvent(PostedEvents::modeRequestType(), 0))); // already windowed
    EXPECT_EQ(window.calls, (Calls{"save"}));
}

TEST_F(WindowEventHookTest, PostedCloseSavesAndEndsTheRun)
{
    // A posted close is consumed and runs both the closing and the ending action once.
    EXPECT_TRUE(hook.handle(userEvent(PostedEvents::closeRequestType())));
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(WindowEventHookTest, ClosingTheWindowSavesAndLeavesTheEndToTheView)
{
    // Both the native close and SDL_QUIT run the closing action but return false, so the run's end
    // is left to whoever handles the event next; the counters show two closings and no ends.
    EXPECT_FALSE(hook.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    EXPECT_FALSE(hook.handle(quit));
    EXPECT_EQ(closings, 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(WindowEventHookTest, SizeChangesKeepTheViewInStep)
{
    window.client = {0, 0, 1000, 800};
    // The size change is passed on (false) and reframes at the new client size, while the design
    // size stays 640x1136.
    EXPECT_FALSE(hook.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 800)));
    EXPECT_EQ(window.calls, (Calls{"frame 1000x800", "design 640x1136"}));
    // Moves and other events leave the view alone.
    window.calls.clear();
    hook.handle(windowEvent(SDL_WINDOWEVENT_MOVED, 5, 5));
    hook.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(WindowEventHookTest, MinimisedMaximisedWindowComesBackMaximised)
{
    window.client = {0, 0, 1920, 1050};
    // Maximising marks the window maximised and arms two pending resizes on the controller.
    hook.handle(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));
    EXPECT_TRUE(window.maximized);
    EXPECT_EQ(controller.resizePending(), 2);
    // Minimising while maximised makes the controller remember to bring the window back maximised.
    hook.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(controller.restoreMaximized());
    window.calls.clear();
    // Restoring then shows the window maximised again and reframes at the 1920x1050 client size.
    hook.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(window.calls, (Calls{"show maximized", "frame 1920x1050", "design 640x1136"}));
    EXPECT_TRUE(window.maximized);
}

TEST_F(WindowEventHookTest, LosingTheFocusIsReportedAndStillReachesTheView)
{
    // Focus loss runs its action but is not consumed; focus gain runs nothing, and neither touches
    // the window.
    EXPECT_FALSE(hook.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_EQ(focusLosses, 1);
    EXPECT_FALSE(hook.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_EQ(focusLosses, 1);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(closings + ends, 0);
}
