// The demo played with the keyboard and a gamepad as the desktop routes them
// (the key router, the gamepad router and the shared input hub): the runner
// is pushed while Right is held on either device, whatever the other one
// does, across a death and restart, a pause, a new game and a focus loss;
// the pad's left runs back and never brakes; the game's buttons that are off
// while the runner is down take no key, also when the key goes up after the
// runner runs again.

#include "desktop/DesktopInputSink.h"
#include "desktop/GamepadRouter.h"
#include "desktop/KeyRouter.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "objects/QZPObjectAssetCharacter.h"
#include "screens/QZPObjectButton.h"
#include "tests/screens/field/DemoGameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// OIS key codes.
constexpr int kOisEscape = 0x01, kOisSpace = 0x39, kOisRight = 0xCD, kOisLeft = 0xCB, kOisM = 0x32, kOisR = 0x13;
// Gamepad buttons: right and left.
constexpr int kPadRight = 13, kPadLeft = 15;
constexpr float kNoRunner = std::numeric_limits<float>::infinity();

// The rows' moves drive the fixture: its helpers are public.
class DemoKeysAndGamepad : public DemoGameTest {
public:
    void TearDown() override
    {
        keys.endHeldKeys();
        DemoGameTest::TearDown();
    }

    // A game started from the menu with Space (PLAY), the runner running.
    bool play()
    {
        step(30);
        press(kOisSpace);
        release(kOisSpace);
        for (int frame = 0; frame < 240 && !character(); ++frame) step(1);
        step(30);
        return field() && character();
    }

    void press(int oisKey)
    {
        keys.keyPressed(oisKey);
        step(2);
    }
    void release(int oisKey)
    {
        keys.keyReleased(oisKey);
        step(2);
    }
    void padDown(int button)
    {
        pad.buttonPressed(button);
        step(2);
    }
    void padUp(int button)
    {
        pad.buttonReleased(button);
        step(2);
    }

    // How the live runner is pushed along x by the held moves.
    static float push()
    {
        const auto* runner = dynamic_cast<const QZPObjectAssetCharacter*>(character());
        return runner ? runner->inputDirection().x : kNoRunner;
    }

    // The HUD's button of that name, or null.
    static QZPObjectButton* hudButton(const std::string& name)
    {
        auto* overlay = dynamic_cast<QZPScreen*>(QZPScreenNavigator::shared()->currentUiLayer());
        if (!overlay) return nullptr;
        for (QZPObjectButton* button : overlay->buttons())
            if (button->model() && button->model()->name() == name) return button;
        return nullptr;
    }

    // A life lost on spikes and the runner back.
    static bool dieAndRestart()
    {
        dieOnSpikes();
        if (field()->inputController()->hasLiveCharacter()) return false;
        untilLive();
        step(10);
        return character() != nullptr;
    }

    DesktopInputSink sink{[]() -> const QZPScreenHandle* { return QZPScreen::topScreen(); },
                          [] { return QZPScreenNavigator::shared()->currentGameField() != nullptr; }};
    KeyRouter keys{sink};
    GamepadRouter pad{sink};
};

// A step of a row: what the player does, then the runner's push it leaves.
struct Move {
    const char* what;
    std::function<bool(DemoKeysAndGamepad&)> run; // false when a step of the game did not happen
    float push;
};

struct Row {
    const char* what;
    std::vector<Move> moves;
};

} // namespace

TEST_F(DemoKeysAndGamepad, TheRunnerIsPushedWhileRightIsHeldOnEitherDevice)
{
    using T = DemoKeysAndGamepad;
    const auto keyDown = [](int k) { return [k](T& t) { return t.press(k), true; }; };
    const auto keyUp = [](int k) { return [k](T& t) { return t.release(k), true; }; };
    const auto padDown = [](int b) { return [b](T& t) { return t.padDown(b), true; }; };
    const auto padUp = [](int b) { return [b](T& t) { return t.padUp(b), true; }; };
    const Row rows[] = {
        {"Right on the key and the pad, the pad let go first",
         {{"key down", keyDown(kOisRight), 1},
          {"pad down", padDown(kPadRight), 1},
          {"pad up", padUp(kPadRight), 1},
          {"key up", keyUp(kOisRight), 0}}},
        {"Right on the pad and the key, the key let go first",
         {{"pad down", padDown(kPadRight), 1},
          {"key down", keyDown(kOisRight), 1},
          {"key up", keyUp(kOisRight), 1},
          {"pad up", padUp(kPadRight), 0}}},
        {"the pad's left runs the runner back and leaves BRAKE as it is",
         {{"pad left down", padDown(kPadLeft), -1},
          {"BRAKE not pressed", [](T&) { return hudButton("Brake") && !hudButton("Brake")->isSelected(); }, -1},
          {"pad left up", padUp(kPadLeft), 0}}},
        {"Right held through a death and the restart: the new life starts unpushed, the key's next press pushes",
         {{"key down", keyDown(kOisRight), 1},
          {"death and restart", [](T&) { return dieAndRestart(); }, 0},
          {"key up", keyUp(kOisRight), 0},
          {"key down again", keyDown(kOisRight), 1},
          {"key up again", keyUp(kOisRight), 0}}},
        {"Right held through a death and the restart, then the pad's Right: the key's late release leaves the pad's push",
         {{"key down", keyDown(kOisRight), 1},
          {"death and restart", [](T&) { return dieAndRestart(); }, 0},
          {"pad down", padDown(kPadRight), 1},
          {"key up", keyUp(kOisRight), 1},
          {"pad up", padUp(kPadRight), 0}}},
        {"Right held into the pause screen and let go there: resumed, the runner is not pushed",
         {{"key down", keyDown(kOisRight), 1},
          {"Escape: paused", [](T& t) { return t.press(kOisEscape), t.release(kOisEscape), field()->isPaused(); }, 1},
          {"key up on the pause screen", keyUp(kOisRight), 0},
          {"Escape: resumed",
           [](T& t) { return t.press(kOisEscape), t.release(kOisEscape), step(10), !field()->isPaused(); }, 0}}},
        {"Right held while the game is left for the menu and PLAY starts another, the pad's Right on it",
         {{"key down", keyDown(kOisRight), 1},
          {"Escape, M: the menu",
           [](T& t) {
               t.press(kOisEscape), t.release(kOisEscape), t.press(kOisM), t.release(kOisM);
               for (int frame = 0; frame < 120 && field(); ++frame) step(1);
               return field() == nullptr;
           },
           kNoRunner},
          {"PLAY", [](T& t) { return t.play(); }, 0},
          {"pad down", padDown(kPadRight), 1},
          {"the key's late release", keyUp(kOisRight), 1},
          {"pad up", padUp(kPadRight), 0}}},
        {"Right held until the game is over, let go on the game-over screen, R plays again",
         {{"key down", keyDown(kOisRight), 1},
          {"three lives lost", [](T&) { return untilGameOver(), uiKey() == "QZPScreenGameOver"; }, kNoRunner},
          {"key up on the game-over screen", keyUp(kOisRight), kNoRunner},
          {"R: a new game", [](T& t) { return t.press(kOisR), t.release(kOisR), untilLive(), step(10), true; }, 0},
          {"key down", keyDown(kOisRight), 1},
          {"key up", keyUp(kOisRight), 0}}},
        {"Right on the key and the pad, a focus loss: the pad pushes on until its own release",
         {{"key down", keyDown(kOisRight), 1},
          {"pad down", padDown(kPadRight), 1},
          {"focus lost", [](T& t) { return t.keys.endHeldKeys(), step(2), true; }, 1},
          {"key up", keyUp(kOisRight), 1},
          {"pad up", padUp(kPadRight), 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(openMenu(0));
        ASSERT_TRUE(play());
        for (const Move& move : row.moves) {
            ASSERT_TRUE(move.run(*this)) << move.what;
            EXPECT_EQ(push(), move.push) << move.what;
        }
    }
}

// While the runner is down the game's buttons are off: Escape (pause) and
// Left (BRAKE) pressed then and let go once the runner runs again do
// nothing; afterwards Escape pauses again.
TEST_F(DemoKeysAndGamepad, AKeyPressedWhileTheButtonsAreOffDoesNothingWhenLetGoLater)
{
    const struct {
        int oisKey;
        const char* name;
    } rows[] = {{kOisEscape, "Escape"}, {kOisLeft, "Left"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(openMenu(0));
        ASSERT_TRUE(play());
        const std::string playing = uiKey();
        dieOnSpikes();
        ASSERT_FALSE(field()->inputController()->hasLiveCharacter());
        press(row.oisKey);
        untilLive();
        step(30);
        ASSERT_NE(character(), nullptr);
        QZPObjectButton* brake = hudButton("Brake");
        ASSERT_NE(brake, nullptr);
        release(row.oisKey);
        step(30);
        EXPECT_NE(field(), nullptr) << "still in the game";
        EXPECT_EQ(uiKey(), playing) << "no other screen";
        if (field()) {
            EXPECT_FALSE(field()->isPaused());
        }
        EXPECT_NE(push(), kNoRunner) << "the runner runs on";
        EXPECT_FALSE(brake->isSelected()) << "BRAKE shows no press";
        if (row.oisKey == kOisEscape && field()) {
            press(kOisEscape);
            release(kOisEscape);
            step(30);
            EXPECT_TRUE(field()->isPaused()) << "Escape pauses once the runner runs";
        }
    }
}
