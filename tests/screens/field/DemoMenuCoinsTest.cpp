// The demo's menu shows the coins of every game played and saved, whichever
// way the player comes back to it: M on the pause screen, M on the game-over
// screen, M or Escape pressed while the runner is dying (they do nothing
// then), the window left and back (progress saved and read) during a game,
// a menu built before the progress is saved. On each route the menu's
// number is the saved total, and a restart of the program shows it again.

#include "engine/base/RefPtr.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "objects/QZPObjectText.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSpace = 32;
constexpr int kMenuKey = 'M';
const std::string kMenu = "QZPScreenMainMenu";

class DemoMenuCoins : public DemoGameTest {
protected:
    // Plays from the menu until the runner has picked up coins of the start
    // section's arc.
    static void playForCoins()
    {
        tap(kSpace);
        for (int frame = 0; frame < 600 && currentScoreRecord().coins.session < 2; ++frame) step(1);
    }

    // The number the shown menu's coin label shows: its label model made
    // into the label object that draws it (labels are drawn by the
    // desktop's display objects, which this test does not build).
    static std::string menuCoins()
    {
        auto* menu = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer());
        if (!menu || uiKey() != kMenu) return "no menu";
        for (QZModel* m : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectLabel")) {
            auto* model = dynamic_cast<QZModelObjectLabel*>(m);
            if (!model || model->name() != "Coins" || model->world() != "kGlobal") continue;
            const engine::RefPtr<QZPObjectText> text(QZPObjectText::create(model));
            text->update(0);
            if (auto* label = dynamic_cast<engine::CCLabelBMFont*>(text->getChildByTag(QZPObjectText::kLabelTag)))
                return label->getString();
        }
        return "no coin label";
    }

    // The global coins total in the saved progress, as a restart reads it.
    static int savedTotal()
    {
        QZPSettingsController::shared()->save();
        const QZPScoreTable memory = gScoreRecords;
        gScoreRecords.clear();
        QZPSettingsController::purge();
        QZPSettingsController::shared()->load();
        const int saved = scoreRecordFor("").coins.total;
        gScoreRecords = memory;
        return saved;
    }
};

struct Route {
    const char* name;
    std::function<void()> toMenu;
};

} // namespace

TEST_F(DemoMenuCoins, TheMenuShowsTheSavedTotalOnEveryRouteBack)
{
    using T = DemoMenuCoins;
    const std::vector<Route> routes = {
        {"M on the pause screen",
         [] {
             T::tap(kEscape);
             T::tap(kMenuKey);
         }},
        {"the window left and back during the game (progress saved, then read), then M on the pause screen",
         [] {
             QZPSettingsController::shared()->save();
             QZPSettingsController::shared()->load();
             T::step(30);
             T::tap(kEscape);
             T::tap(kMenuKey);
         }},
        {"M on the game-over screen",
         [] {
             T::untilGameOver();
             T::step(60);
             T::tap(kMenuKey);
         }},
        {"M while dying, then M on the pause screen",
         [] {
             T::dieOnSpikes();
             T::tap(kMenuKey);
             T::untilLive();
             T::tap(kEscape);
             T::tap(kMenuKey);
         }},
        {"Escape while dying, then M on the pause screen",
         [] {
             T::dieOnSpikes();
             T::tap(kEscape);
             T::untilLive();
             T::tap(kEscape);
             T::tap(kMenuKey);
         }},
        {"M and Escape while the last life ends, then M on the game-over screen",
         [] {
             for (int life = 0; life < 2; ++life) {
                 T::untilLive();
                 T::dieOnSpikes();
             }
             T::untilLive();
             T::dieOnSpikes();
             T::tap(kMenuKey);
             T::tap(kEscape);
             T::untilGameOver();
             T::tap(kMenuKey);
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(openMenu(0));
        step(30);
        const int before = scoreRecordFor("").coins.total;
        playForCoins();
        const int coins = currentScoreRecord().coins.session;
        ASSERT_GE(coins, 2) << "no coins picked up";
        route.toMenu();
        for (int frame = 0; frame < 120 && uiKey() != kMenu; ++frame) step(1);
        ASSERT_EQ(uiKey(), kMenu);
        EXPECT_EQ(field(), nullptr);
        step(30);
        // The menu built, then the progress saved: both show the same total,
        // which holds this game's coins.
        const std::string shown = menuCoins();
        const int saved = savedTotal();
        EXPECT_EQ(shown, std::to_string(saved));
        EXPECT_GE(saved, before + coins);
        step(2);
        EXPECT_EQ(menuCoins(), std::to_string(saved));
    }
}
