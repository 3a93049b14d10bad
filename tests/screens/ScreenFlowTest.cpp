/*
 * Tests ScreenFlow over a FakeScreenGraph. ScreenFlow keeps a current scene key and a UI stack
 * with a cursor, and asks FakeScores to keep or restore scores. The fixture builds one graph for
 * every test. pushUi follows a named output to a UI node, while changeScene and jumpTo follow
 * outputs to scene nodes. sceneBuilt clears the flag that sceneDropped reports, so a test can call
 * it and then see whether a later move drops the built scene.
 */
#include "screens/ScreenFlow.h"

#include "tests/screens/FakeScreenGraph.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;
using Jump = ScreenFlow::JumpResult;

// Start -> Menu; Menu: "Play" -> Game scene, "Options" -> Options, "Info" -> Info;
// Game: "UI" -> Hud, "End" -> Menu (a UI node, so not a scene), "Pause" -> Pause;
// Bare: a scene without a linked "UI".
class ScreenFlowTest : public ::testing::Test {
protected:
    // Members start in declaration order, so graph and scores already exist when flow's
    // constructor takes them.
    ScreenFlowTest() : flow(graph, scores)
    {
        graph.addStart();
        graph.addUi("Menu");
        graph.addUi("Options");
        graph.addUi("Info");
        graph.addUi("Hud");
        graph.addUi("Pause");
        graph.addScene("Game");
        graph.addScene("Bare");
        graph.link("QZPScreenStart", "Load", "Menu");
        graph.link("Menu", "Play", "Game");
        graph.link("Menu", "Bare", "Bare");
        graph.link("Menu", "Options", "Options");
        graph.link("Menu", "Info", "Info");
        // An output with an empty target: found, but leading nowhere.
        graph.link("Menu", "Nowhere", "");
        graph.link("Options", "Info", "Info");
        graph.link("Game", "UI", "Hud");
        graph.link("Game", "Pause", "Pause");
        graph.link("Game", "End", "Menu");
        // Bare's UI output leads nowhere, so entering Bare puts no overlay on the stack.
        graph.link("Bare", "UI", "");
    }

    FakeScreenGraph graph;
    FakeScores scores;
    ScreenFlow flow;
};

} // namespace

TEST_F(ScreenFlowTest, StartsOnTheStartScreenWithoutScene)
{
    EXPECT_EQ(flow.currentUiKey(), "QZPScreenStart");
    EXPECT_TRUE(flow.sceneKey().empty());
    EXPECT_TRUE(flow.sceneDropped());
    EXPECT_EQ(flow.destinationSectionId(), 0);
}

TEST_F(ScreenFlowTest, PushFromTheStartReplacesIt)
{
    flow.sceneBuilt();
    // Pushing from the start screen replaces it instead of stacking over it, and it drops the
    // scene.
    ASSERT_TRUE(flow.pushUi("Load", false));
    EXPECT_EQ(flow.uiStack(), (Keys{"Menu"}));
    EXPECT_EQ(flow.currentUiKey(), "Menu");
    EXPECT_TRUE(flow.sceneDropped());
}

TEST_F(ScreenFlowTest, TwoPushesOnePopThenPushErasesTheForwardEntry)
{
    flow.pushUi("Load", false);
    flow.pushUi("Options", false);
    flow.pushUi("Info", false);
    EXPECT_EQ(flow.uiStack(), (Keys{"Menu", "Options", "Info"}));
    ASSERT_TRUE(flow.popUi());
    EXPECT_EQ(flow.currentUiKey(), "Options");
    // popUi only moves the cursor back; entries ahead of it stay in place.
    EXPECT_EQ(flow.uiStack().size(), 3u); // Info stays until the next push
    ASSERT_TRUE(flow.popUi());
    EXPECT_EQ(flow.currentUiKey(), "Menu");
    // The push erases everything ahead of the cursor first: Menu, Options, Info with the cursor on
    // Menu becomes Menu, Info.
    ASSERT_TRUE(flow.pushUi("Info", false));
    EXPECT_EQ(flow.uiStack(), (Keys{"Menu", "Info"}));
}

TEST_F(ScreenFlowTest, PopOnTheFirstEntryFailsAndChangesNothing)
{
    flow.pushUi("Load", false);
    flow.sceneBuilt();
    EXPECT_FALSE(flow.popUi());
    EXPECT_EQ(flow.currentUiKey(), "Menu");
    EXPECT_FALSE(flow.sceneDropped());
}

TEST_F(ScreenFlowTest, PushFailsForUnlinkedMissingOrSceneTargets)
{
    flow.pushUi("Load", false);
    flow.sceneBuilt();
    EXPECT_FALSE(flow.pushUi("Nowhere", false));
    EXPECT_FALSE(flow.pushUi("Missing", false));
    // Play leads to a scene node, which pushUi refuses. None of the failed pushes touches the
    // stack or the built scene.
    EXPECT_FALSE(flow.pushUi("Play", false)); // a scene node
    EXPECT_EQ(flow.uiStack(), (Keys{"Menu"}));
    EXPECT_FALSE(flow.sceneDropped());
}

TEST_F(ScreenFlowTest, ChangeSceneEntersTheFieldWithItsOverlay)
{
    flow.pushUi("Load", false);
    // The last argument false asks the scores to restore, while true (as in the changes to Bare
    // below) asks them to keep. The stack becomes the scene's linked UI, Hud.
    ASSERT_TRUE(flow.changeScene("Play", true, false));
    EXPECT_EQ(flow.sceneKey(), "Game");
    EXPECT_EQ(flow.uiStack(), (Keys{"Hud"}));
    EXPECT_EQ(flow.currentUiKey(), "Hud");
    EXPECT_EQ(scores.calls, (Keys{"restore"}));
    EXPECT_TRUE(flow.sceneDropped());
}

TEST_F(ScreenFlowTest, ChangeSceneToAUiNodeFailsWithoutTouchingScores)
{
    flow.pushUi("Load", false);
    flow.changeScene("Play", true, true);
    scores.calls.clear();
    flow.sceneBuilt();
    // End leads to a UI node, so changeScene refuses before any score call and keeps both the
    // scene and its built state.
    EXPECT_FALSE(flow.changeScene("End", false, false));
    EXPECT_TRUE(scores.calls.empty());
    EXPECT_EQ(flow.sceneKey(), "Game");
    EXPECT_FALSE(flow.sceneDropped());
}

TEST_F(ScreenFlowTest, SceneWithoutLinkedUiLeavesTheCursorAtTheEnd)
{
    flow.pushUi("Load", false);
    ASSERT_TRUE(flow.changeScene("Bare", true, true));
    EXPECT_EQ(scores.calls, (Keys{"keep"}));
    // With no linked UI the stack is empty and the cursor sits past its end, so currentUiKey is
    // empty and popUi fails.
    EXPECT_TRUE(flow.currentUiKey().empty());
    EXPECT_FALSE(flow.cursorOnEntry());
    EXPECT_FALSE(flow.popUi());
}

TEST_F(ScreenFlowTest, PushOverAGameFieldKeepsTheScene)
{
    flow.pushUi("Load", false);
    flow.changeScene("Play", true, false);
    flow.sceneBuilt();
    // Pause is linked from the Game scene, not from Hud, and this push passes true. Pause stacks
    // above Hud, and neither the push nor the pop drops the built scene.
    ASSERT_TRUE(flow.pushUi("Pause", true));
    EXPECT_EQ(flow.uiStack(), (Keys{"Hud", "Pause"}));
    EXPECT_FALSE(flow.sceneDropped());
    ASSERT_TRUE(flow.popUi());
    EXPECT_EQ(flow.currentUiKey(), "Hud");
    EXPECT_FALSE(flow.sceneDropped());
}

TEST_F(ScreenFlowTest, SetSceneAndResetUi)
{
    // setScene puts the scene and its linked UI in place with no score call.
    flow.setScene("Game");
    EXPECT_EQ(flow.sceneKey(), "Game");
    EXPECT_EQ(flow.uiStack(), (Keys{"Hud"}));
    EXPECT_TRUE(scores.calls.empty());
    flow.pushUi("Pause", true);
    flow.sceneBuilt();
    // Drops every overlay above the scene's own UI without dropping the built scene; with Bare,
    // which links no UI, the reset fails.
    ASSERT_TRUE(flow.resetUiToSceneDefault());
    EXPECT_EQ(flow.uiStack(), (Keys{"Hud"}));
    EXPECT_FALSE(flow.sceneDropped());
    flow.setScene("Bare");
    EXPECT_FALSE(flow.resetUiToSceneDefault());
}

TEST_F(ScreenFlowTest, JumpToResults)
{
    flow.setScene("Game");
    flow.sceneBuilt();
    // The same scene and the current UI change nothing; another UI of the same scene is pushed
    // with no score call; another scene needs a new build and calls the scores.
    EXPECT_EQ(flow.jumpTo("Game", "Hud", false), Jump::NothingChanged);
    EXPECT_EQ(flow.jumpTo("Game", "Pause", false), Jump::OnlyUiChanged);
    EXPECT_EQ(flow.uiStack(), (Keys{"Hud", "Pause"}));
    EXPECT_TRUE(scores.calls.empty());
    // Empty UI name: the scene's own overlay, which is already current after a pop.
    flow.popUi();
    EXPECT_EQ(flow.jumpTo("Game", "", false), Jump::NothingChanged);
    EXPECT_EQ(flow.jumpTo("Bare", "", true), Jump::NewSceneNeeded);
    EXPECT_EQ(scores.calls, (Keys{"keep"}));
    EXPECT_TRUE(flow.uiStack().empty());
    // Empty scene and UI names change nothing.
    EXPECT_EQ(flow.jumpTo("", "", false), Jump::NothingChanged);
}

TEST_F(ScreenFlowTest, JumpToAUiOnlyScreenLeavesTheField)
{
    flow.setScene("Game");
    flow.sceneBuilt();
    // An empty scene name with a UI-only target leaves the field: the scene key is cleared, Menu
    // becomes the whole stack, and false asks for a restore.
    EXPECT_EQ(flow.jumpTo("", "Menu", false), Jump::NewSceneNeeded);
    EXPECT_TRUE(flow.sceneKey().empty());
    EXPECT_EQ(flow.uiStack(), (Keys{"Menu"}));
    EXPECT_EQ(scores.calls, (Keys{"restore"}));
}

TEST_F(ScreenFlowTest, NextSectionWalksForwardWithinTheSameScreen)
{
    // Section ids with their parent screen ids; sections 1, 3 and 5 share screen 7.
    graph.addSection(1, 7);
    graph.addSection(2, 8);
    graph.addSection(3, 7);
    graph.addSection(4, 0);
    graph.addSection(5, 7);
    EXPECT_EQ(flow.nextSectionId(0), 0);
    // The next section is the next id under the same parent screen: 1 gives 3 and 3 gives 5. Id 0,
    // a lone section, parent 0 and unknown ids all answer 0.
    EXPECT_EQ(flow.nextSectionId(1), 3);
    EXPECT_EQ(flow.nextSectionId(3), 5);
    EXPECT_EQ(flow.nextSectionId(5), 0); // the last one of its screen
    EXPECT_EQ(flow.nextSectionId(2), 0);
    EXPECT_EQ(flow.nextSectionId(4), 0); // parent screen id 0
    EXPECT_EQ(flow.nextSectionId(99), 0);
}

TEST_F(ScreenFlowTest, LinkedScreenModelNeedsANameAndALink)
{
    flow.pushUi("Load", false);
    // An empty output name or an output with no target gives no model.
    EXPECT_EQ(flow.linkedScreenModel("", false), nullptr);
    EXPECT_EQ(flow.linkedScreenModel("Nowhere", false), nullptr);
    EXPECT_TRUE(flow.followUiOutput("Options").leadsSomewhere());
    // Scene outputs are looked up only while a scene is current.
    EXPECT_FALSE(flow.followSceneOutput("UI").found); // no scene current
}
