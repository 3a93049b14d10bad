// LIGHTS on the demo's menu as a player meets it: the button says its state
// (ON on the menu, OFF on the menu with the lights out, whose sky is the
// night's) and leads from one menu to the other. A game started from the menu
// with the lights out plays the level in the scene with the lights out (night
// backgrounds, its own copy of the sections), and every way back leads to
// that menu, so the choice holds for the visit; the usual menu starts the
// usual scene.

#include "model/catalogue/QZModelObject.h"
#include "objects/QZPObjectBackgroundLayer.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing_support::LogCapture;

namespace {

constexpr int kMenuKey = 'M';
const std::string kMenu = "QZPScreenMainMenu";
const std::string kDarkMenu = "QZPScreenMainMenuDark";

class DemoLights : public DemoGameTest {
protected:
    // The name of the picture the shown screen's object of that name draws.
    static std::string shownPicture(const std::string& name)
    {
        auto* screen = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer());
        if (!screen) return "no screen";
        for (const auto& entry : screen->objects()) {
            if (entry.first->name() != name) continue;
            auto* object = dynamic_cast<QZModelObject*>(entry.first);
            QZModel* picture = object ? object->image() : nullptr;
            return picture ? picture->name() : "no picture";
        }
        return "no " + name;
    }

    // Presses LIGHTS and waits until the other menu shows.
    static void pressLights()
    {
        const std::string before = uiKey();
        ASSERT_TRUE(pressMenuButton("Lights"));
        for (int frame = 0; frame < 60 && uiKey() == before; ++frame) step(1);
        step(10);
    }

    // The pictures of the running field's background layers.
    static std::vector<std::string> backgroundPictures()
    {
        std::vector<std::string> names;
        if (!field()) return names;
        for (engine::CCNode* node : NodeChildren::list(field()->worldNode()))
            if (auto* layer = dynamic_cast<QZPObjectBackgroundLayer*>(node))
                if (auto* model = dynamic_cast<QZModelObject*>(layer->model()))
                    names.push_back(model->image() ? model->image()->name() : "none");
        return names;
    }

    static std::string sectionName(const std::string& id)
    {
        QZModel* section = id == "none" ? nullptr : QZModelController::sharedInstance()->modelById(std::stoi(id));
        return section ? section->name() : "no section " + id;
    }
};

// A way from a game back to the menu.
struct WayBack {
    const char* name;
    std::function<void(bool lightsOut)> toMenu;
};

} // namespace

TEST_F(DemoLights, LightsSaysItsStateOnEachMenuAndLeadsToTheOther)
{
    ASSERT_TRUE(openMenu(0));
    step(30);
    ASSERT_EQ(uiKey(), kMenu);
    EXPECT_EQ(shownPicture("Lights"), "Lights On");
    EXPECT_EQ(shownPicture("Sky"), "Sky");

    pressLights();
    ASSERT_EQ(uiKey(), kDarkMenu);
    EXPECT_EQ(shownPicture("Lights"), "Lights Off");
    EXPECT_EQ(shownPicture("Sky"), "Night Sky");
    EXPECT_EQ(shownPicture("Play"), "Play");

    pressLights();
    ASSERT_EQ(uiKey(), kMenu);
    EXPECT_EQ(shownPicture("Lights"), "Lights On");
    EXPECT_EQ(shownPicture("Sky"), "Sky");

    // Escape goes back through the menus LIGHTS led through, the lights as
    // they were on each, to the first menu, where it would quit.
    tap(kEscape);
    step(30);
    EXPECT_EQ(uiKey(), kDarkMenu);
    EXPECT_EQ(shownPicture("Lights"), "Lights Off");
    tap(kEscape);
    step(30);
    EXPECT_EQ(uiKey(), kMenu);
    EXPECT_FALSE(QZPScreenNavigator::shared()->hasUiToPop());
}

TEST_F(DemoLights, AGameRunsInTheSceneOfItsMenuAndEveryWayBackLeadsToThatMenu)
{
    const std::vector<WayBack> ways = {
        {"M on the pause screen",
         [](bool lightsOut) {
             tap(kEscape);
             EXPECT_EQ(uiKey(), lightsOut ? "QZPScreenPauseDark" : "QZPScreenPause");
             tap(kMenuKey);
         }},
        {"M on the game-over screen",
         [](bool lightsOut) {
             const std::string over = lightsOut ? "QZPScreenGameOverDark" : "QZPScreenGameOver";
             untilGameOver(over);
             EXPECT_EQ(uiKey(), over);
             step(60);
             tap(kMenuKey);
         }},
    };
    for (const bool lightsOut : {false, true}) {
        for (const char* button : {"Play", "Bonus"}) {
            for (const WayBack& way : ways) {
                SCOPED_TRACE(std::string(lightsOut ? "lights out, " : "lights on, ") + button + ", " + way.name);
                TearDown();
                SetUp();
                ASSERT_TRUE(openMenu(0));
                gLockStates["Bonus"] = false; // BONUS RUN paid for
                step(30);
                if (lightsOut) {
                    ASSERT_NO_FATAL_FAILURE(pressLights());
                }
                const std::string menu = uiKey();
                ASSERT_EQ(menu, lightsOut ? kDarkMenu : kMenu);

                LogCapture log;
                ASSERT_TRUE(pressMenuButton(button));
                step(240);
                ASSERT_NE(field(), nullptr) << "no game started";
                EXPECT_EQ(QZPScreenNavigator::shared()->sceneKey(), lightsOut ? "QZPScreenFieldDark" : "QZPScreenField");
                const std::string first = std::string(button == std::string("Play") ? "Start" : "Bonus");
                EXPECT_EQ(sectionName(firstSectionAdded(log)), lightsOut ? first + " Dark" : first);
                // Sky, clouds, far and near hills, and the earth under the ground.
                const std::vector<std::string> backgrounds = backgroundPictures();
                EXPECT_EQ(backgrounds.size(), 5u);
                for (const std::string& picture : backgrounds)
                    EXPECT_EQ(picture.rfind("Night ", 0) == 0, lightsOut) << picture;
                // The level runs: the runner is alive and the distance grows.
                ASSERT_NE(character(), nullptr);
                EXPECT_GT(currentScoreRecord().distance.session, 100);

                way.toMenu(lightsOut);
                for (int frame = 0; frame < 120 && uiKey() != menu; ++frame) step(1);
                EXPECT_EQ(uiKey(), menu);
                EXPECT_EQ(field(), nullptr);
                step(10);
                EXPECT_EQ(shownPicture("Lights"), lightsOut ? "Lights Off" : "Lights On");
                // Back from a game the menu is the first: Escape would quit.
                EXPECT_FALSE(QZPScreenNavigator::shared()->hasUiToPop());

                // Play again: the same scene, a fresh game with all its lives.
                ASSERT_TRUE(pressMenuButton("Play"));
                step(30);
                EXPECT_EQ(QZPScreenNavigator::shared()->sceneKey(), lightsOut ? "QZPScreenFieldDark" : "QZPScreenField");
                ASSERT_NE(field(), nullptr);
                ASSERT_NE(field()->livesModel(), nullptr);
                EXPECT_EQ(field()->livesModel()->livesLeft(), field()->livesModel()->lives());
            }
        }
    }
}
