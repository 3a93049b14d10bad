// What a screen starts for the player to hear or see, with screens shown only
// once their pictures are up (see LateScreenFixture.h): each screen's music
// starts once, when it shows, never while it waits unseen, through a visit
// of the menus, the field, its pause and its restart, the lights out and a
// game over, and with music that does not loop; no effect, banner, level
// section or character of a waiting screen comes before it shows.
#include "model/catalogue/QZModelScreen.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "screens/ScreenModelAccess.h"
#include "tests/desktop/LateScreenFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace late_screen;

namespace {

const std::string kHud = "QZPScreenHud";

class LateScreenMusic : public LateScreenTest {
protected:
    // Frames until the screen of that UI key is the running scene's overlay
    // or screen, none of which may start music while a screen waits.
    void untilOnShow(const std::string& key)
    {
        for (int f = 0; f < 600 && !(shownKey() == key && !waiting()); ++f) {
            const size_t before = sound->music.size();
            const bool wasWaiting = waiting();
            frame();
            if (wasWaiting && waiting()) {
                EXPECT_EQ(sound->music.size(), before) << "music while a screen waits, for " << key;
            }
        }
        frames(2);
    }
    // The key of the UI on show: the running scene's UI screen, or the field's overlay.
    static std::string shownKey()
    {
        engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
        auto* screen = running ? dynamic_cast<QZPScreen*>(running->getChildByTag(0)) : nullptr;
        if (!screen) return "";
        if (screen->isGameField()) return uiKey();
        return ScreenModelAccess::keyOf(screen->model());
    }
    // Music started since the last call.
    size_t newMusic()
    {
        const size_t now = sound->music.size();
        const size_t started = now - seen;
        seen = now;
        return started;
    }

    size_t seen = 0;
};

} // namespace

TEST_F(LateScreenMusic, EachScreensMusicStartsOnceWhenItShows)
{
    ASSERT_TRUE(startAtMenu());
    EXPECT_EQ(newMusic(), 1u) << "the menu's";
    frames(30);
    EXPECT_EQ(newMusic(), 0u);

    press(kOisSpace);
    release(kOisSpace);
    untilOnShow(kHud);
    ASSERT_TRUE(fieldOnShow());
    EXPECT_EQ(newMusic(), 1u) << "the field's overlay's, as it shows";
    frames(60);
    EXPECT_EQ(newMusic(), 0u);
    EXPECT_TRUE(sound->musicPlaying);

    // The pause (no music of its own) and back: the game's music plays on.
    press(kOisEscape);
    release(kOisEscape);
    frames(10);
    ASSERT_EQ(uiKey(), "QZPScreenPause");
    EXPECT_EQ(newMusic(), 0u) << "the pause has no music";
    press(kOisEscape);
    release(kOisEscape);
    frames(10);
    ASSERT_EQ(uiKey(), kHud);
    EXPECT_LE(newMusic(), 1u) << "the overlay back, its music at most once";
    EXPECT_TRUE(sound->musicPlaying) << "no music after the pause";

    // Restarted from the pause: the overlay's music once more, and playing.
    press(kOisEscape);
    release(kOisEscape);
    frames(10);
    press(kOisR);
    release(kOisR);
    frames(30);
    ASSERT_EQ(uiKey(), kHud);
    EXPECT_LE(newMusic(), 1u) << "the music started more than once for one restart";
    EXPECT_TRUE(sound->musicPlaying) << "no music after a restart";

    // The menu from the pause: its music once, as it shows.
    press(kOisEscape);
    release(kOisEscape);
    frames(10);
    press(kOisM);
    release(kOisM);
    untilOnShow("QZPScreenMainMenu");
    EXPECT_EQ(newMusic(), 1u) << "the menu's, from the pause";

    // The lights out: the other menu and its game, each music once as it shows.
    ASSERT_TRUE(click("Lights"));
    untilOnShow("QZPScreenMainMenuDark");
    EXPECT_EQ(newMusic(), 1u) << "the menu's with the lights out";
    press(kOisSpace);
    release(kOisSpace);
    untilOnShow("QZPScreenHudDark");
    ASSERT_TRUE(fieldOnShow());
    EXPECT_EQ(newMusic(), 1u) << "the overlay's of the field with the lights out";
    frames(30);
    EXPECT_EQ(newMusic(), 0u);
    EXPECT_TRUE(sound->musicPlaying);
}

// A screen whose music does not loop starts it once, not looping, as it shows.
TEST_F(LateScreenMusic, MusicThatDoesNotLoopStartsOnceAsItsScreenShows)
{
    ASSERT_TRUE(useDemoWithSheetsOf(1024));
    // Every screen's music made to play once.
    const std::string screens = bigDemo.file("data/QZModelScreen.0.attributes.xml");
    std::stringstream text;
    text << std::ifstream(screens).rdbuf();
    std::string xml = text.str();
    const std::string mark = "<string>QZModelScreen</string>";
    const std::string once = "<key>Loop Music</key><dict><key>value</key><string>0</string></dict>";
    for (size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at + mark.size() + once.size()))
        xml.insert(at + mark.size(), once);
    std::ofstream(screens) << xml;
    ASSERT_TRUE(loadUntilShown());
    ASSERT_EQ(sound->music.size(), 1u);
    EXPECT_FALSE(sound->musicLoops[0]) << "the menu's music loops";
    press(kOisSpace);
    release(kOisSpace);
    untilOnShow(kHud);
    frames(120);
    ASSERT_EQ(sound->music.size(), 2u) << "the field's overlay's music, once";
    EXPECT_FALSE(sound->musicLoops[1]);
}

// While the field waits for its pictures nothing of it is heard or seen:
// no effect, no banner, no level section, no character; each comes once,
// as it shows.
TEST_F(LateScreenMusic, NothingOfAWaitingFieldComesBeforeItShowsAndNothingTwice)
{
    ASSERT_TRUE(startAtMenu());
    testing_support::LogCapture log;
    press(kOisSpace);
    release(kOisSpace);
    const size_t effectsAtPlay = sound->effects.size();
    const bool waited = waiting();
    for (int f = 0; f < 600 && waiting(); ++f) {
        frame();
        if (!waiting()) break;
        EXPECT_EQ(sound->effects.size(), effectsAtPlay) << "an effect while the field waits, frame " << f;
        for (const char* early : {"[QZPScreenHud] banner:", "[QZPScreenField] banner:", "add level section",
                                  "character created", "[QZPScreenScene] - flash"})
            EXPECT_EQ(log.count(early), 0) << early << " while the field waits, frame " << f;
    }
    EXPECT_TRUE(waited) << "the field's pictures were all up: nothing to wait for";
    untilShown();
    frames(30);
    ASSERT_TRUE(fieldOnShow());
    EXPECT_EQ(log.count("[QZPScreenHud] banner:"), 1);
    EXPECT_EQ(log.count("[QZPScreenField] banner:"), 1);
    EXPECT_EQ(log.count("character created"), 1);
    EXPECT_EQ(log.count("[QZPScreenScene] - flash"), 1);
}

// The game-over screen over the field (no music of its own) and a new game
// from it, the menus entered again through LIGHTS and back, the field with
// the lights out entered twice: the music plays on through the game over,
// starts at most once for the new game, and once for each screen as it shows
// again.
TEST_F(LateScreenMusic, AGameOverARestartAndAMenuEnteredAgainStartTheMusicOnceEach)
{
    ASSERT_TRUE(startAtMenu());
    press(kOisSpace);
    release(kOisSpace);
    untilOnShow(kHud);
    ASSERT_TRUE(fieldOnShow());
    newMusic();
    untilGameOver();
    ASSERT_EQ(uiKey(), "QZPScreenGameOver");
    newMusic(); // each life's overlay started it again
    frames(60);
    EXPECT_EQ(newMusic(), 0u) << "the game-over screen has no music";
    EXPECT_TRUE(sound->musicPlaying) << "the music stopped at the game over";
    press(kOisR);
    release(kOisR);
    frames(30);
    ASSERT_EQ(uiKey(), kHud);
    EXPECT_LE(newMusic(), 1u);
    EXPECT_TRUE(sound->musicPlaying) << "no music in the new game";

    press(kOisEscape);
    release(kOisEscape);
    frames(5);
    press(kOisM);
    release(kOisM);
    untilOnShow("QZPScreenMainMenu");
    EXPECT_EQ(newMusic(), 1u);
    for (const char* menu : {"QZPScreenMainMenuDark", "QZPScreenMainMenu", "QZPScreenMainMenuDark"}) {
        ASSERT_TRUE(click("Lights")) << menu;
        untilOnShow(menu);
        EXPECT_EQ(newMusic(), 1u) << menu << " entered again";
    }
    // The field with the lights out twice, through its pause's MENU.
    for (int game = 0; game < 2; ++game) {
        press(kOisSpace);
        release(kOisSpace);
        untilOnShow("QZPScreenHudDark");
        ASSERT_TRUE(fieldOnShow());
        EXPECT_EQ(newMusic(), 1u) << "game " << game;
        press(kOisEscape);
        release(kOisEscape);
        frames(5);
        press(kOisM);
        release(kOisM);
        untilOnShow("QZPScreenMainMenuDark");
        EXPECT_EQ(newMusic(), 1u) << "the menu after game " << game;
    }
}

// The first screen, built unseen while its pictures go up over the splash:
// its banner comes once, as it shows, and its clock (the buttons' opening
// animation) has not run before.
TEST_F(LateScreenMusic, TheFirstScreenBuiltUnseenOpensOnceAsItShows)
{
    ASSERT_TRUE(useDemoWithSheetsOf(1024));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
    engine::CCScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    testing_support::LogCapture log;
    int unseen = 0;
    QZPScreen* menu = nullptr;
    for (int f = 0; f < 5000 && director->getRunningScene() == splash; ++f) {
        frame();
        if (director->getRunningScene() != splash) break;
        if (navigator->heldScene() == splash) continue;
        ++unseen;
        menu = dynamic_cast<QZPScreen*>(navigator->heldScene()->getChildByTag(0));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(log.count("[QZPScreenMainMenu] banner:"), 0) << "frame " << f;
        EXPECT_EQ(menu->clock().time(), 0.0f) << "the menu's clock ran unseen, frame " << f;
    }
    ASSERT_NE(director->getRunningScene(), splash);
    EXPECT_GE(unseen, 1) << "the menu was never built unseen";
    EXPECT_EQ(log.count("[QZPScreenMainMenu] banner:"), 1);
    frames(30);
    EXPECT_EQ(log.count("[QZPScreenMainMenu] banner:"), 1);
    EXPECT_EQ(sound->music.size(), 1u);
}
