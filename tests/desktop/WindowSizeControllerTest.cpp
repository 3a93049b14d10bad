/*
 * Drives WindowSizeController against a FakeWindow and compares the call strings the fake records.
 * setWindowMode takes the wanted mode and whether this is the initial setup; modeRequested
 * switches mode after a save. A guard counter of two absorbs the size changes that the
 * controller's own placement echoes back. A resize-pending count and a restoreMaximized flag track
 * maximise, minimise and restore, so a window minimised while maximised comes back maximised.
 */
#include "desktop/WindowSizeController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/FakeWindow.h"

namespace {

using Calls = std::vector<std::string>;
const DesignSize kLandscape{1136, 640};
const DesignSize kPortrait{640, 1136};

} // namespace

TEST(WindowSizeController, InitialModeSetsTheFrameButNeitherGuardNorDesign)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    controller.setWindowMode(true, true);
    // The initial placement only places and frames: no save, no design call, and the guard stays
    // 0.
    EXPECT_EQ(window.calls, (Calls{"place fullscreen 1920x1080@0,0", "frame 1920x1080"}));
    EXPECT_EQ(controller.sizeGuard(), 0);
    EXPECT_TRUE(controller.fullscreen());
}

TEST(WindowSizeController, SwitchToWindowedPlacesSavesAndSetsTheDesign)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    controller.setWindowMode(true, true);
    window.calls.clear();
    controller.modeRequested(false);
    // A real switch saves first, then places, frames and sets the design, and arms the guard for
    // two size changes.
    EXPECT_EQ(window.calls, (Calls{"save", "place windowed 1152x648@384,216", "frame 1152x648", "design 1136x640"}));
    EXPECT_EQ(controller.sizeGuard(), 2);
    EXPECT_FALSE(controller.fullscreen());
}

TEST(WindowSizeController, PortraitProjectsKeepTheirDesignSizeOnSwitchAndResize)
{
    FakeWindow window;
    WindowSizeController controller(window, kPortrait);
    // Initial windowed, a non-initial switch to fullscreen, then a finished size-move; both design
    // calls this produces must keep 640x1136, so the design never flips with the frame's aspect.
    controller.setWindowMode(false, true);
    controller.setWindowMode(true, false);
    controller.sizeMoveFinished();
    int designs = 0;
    for (const auto& call : window.calls) {
        if (call.rfind("design", 0) == 0) {
            EXPECT_EQ(call, "design 640x1136");
            ++designs;
        }
    }
    EXPECT_EQ(designs, 2);
}

TEST(WindowSizeController, AskingForTheCurrentModeChangesNothing)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    controller.setWindowMode(false, true);
    window.calls.clear();
    // Asking again for the mode already set records no calls and leaves the guard at 0.
    controller.setWindowMode(false, false);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(controller.sizeGuard(), 0);
}

TEST(WindowSizeController, GuardRefusesTheNextTwoSizeChanges)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    controller.setWindowMode(false, true);
    controller.setWindowMode(true, false);
    // sizeChanging returns true and uses up one guard step while the guard is above 0; the third
    // call finds it at 0 and returns false.
    EXPECT_TRUE(controller.sizeChanging());
    EXPECT_TRUE(controller.sizeChanging());
    EXPECT_FALSE(controller.sizeChanging());
    EXPECT_EQ(controller.sizeGuard(), 0);
}

TEST(WindowSizeController, MaximiseResizesAndTheNextTwoRestoresResizeAgain)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    controller.setWindowMode(false, true);
    window.client = {0, 0, 1900, 1000};
    window.calls.clear();
    // Maximising frames at the window's client size, sets the design, and allows two later
    // restores to reframe.
    controller.sizeMaximized();
    EXPECT_EQ(window.calls, (Calls{"frame 1900x1000", "design 1136x640"}));
    EXPECT_EQ(controller.resizePending(), 2);
    controller.sizeRestored();
    controller.sizeRestored();
    window.calls.clear();
    // The third restore finds no pending resize left and records nothing.
    controller.sizeRestored();
    EXPECT_TRUE(window.calls.empty());
    controller.systemCommand(false); // any system command re-arms one restored resize
    controller.sizeRestored();
    EXPECT_EQ(window.calls, (Calls{"frame 1900x1000", "design 1136x640"}));
}

TEST(WindowSizeController, MinimisingAMaximisedWindowRestoresItMaximised)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    window.maximized = true;
    // A system command while the window is maximised sets restoreMaximized and leaves exactly one
    // resize pending.
    controller.systemCommand(true);
    EXPECT_TRUE(controller.restoreMaximized());
    EXPECT_EQ(controller.resizePending(), 1);
    // The restore shows the window normal and then maximised, clears the flag and uses up the
    // pending resize.
    controller.sizeRestored();
    EXPECT_FALSE(controller.restoreMaximized());
    EXPECT_TRUE(window.maximized);
    EXPECT_EQ(controller.resizePending(), 0);
    EXPECT_EQ(window.calls.front(), "show normal");
    EXPECT_EQ(window.calls.at(1), "show maximized");
}

TEST(WindowSizeController, SizeChangedAbsorbsEchoesOnlyWhileGuarded)
{
    FakeWindow window;
    WindowSizeController controller(window, kLandscape);
    controller.setWindowMode(true, true);
    controller.setWindowMode(false, false); // guard 2, frame 1152x648
    window.calls.clear();
    // A size change equal to the controller's own frame, 1152x648, is absorbed while guarded and
    // lowers the guard from 2 to 1.
    controller.sizeChanged(1152, 648);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(controller.sizeGuard(), 1);

    // A real new size always reaches the view, guard or not.
    window.client = {0, 0, 1000, 700};
    // A different size reframes and sets the design even under the guard, records the new frame
    // width, and re-arms the guard to 2.
    controller.sizeChanged(1000, 700);
    EXPECT_EQ(window.calls, (Calls{"frame 1000x700", "design 1136x640"}));
    EXPECT_EQ(controller.frameWidth(), 1000);
    EXPECT_EQ(controller.sizeGuard(), 2);
}
