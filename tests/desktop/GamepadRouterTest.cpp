/*
 * Checks that GamepadRouter hands button and axis events to its sink only while the sink reports a
 * game field as current, and otherwise only logs them and returns false. The fixture then wires a
 * KeyRouter and a GamepadRouter to one DesktopInputSink that feeds a QZPInputController hub
 * driving a FakeCharacter, so both devices press the same actions. Each scripted step checks the
 * character's input and its calls, which shows how holds from the two devices combine. The fixture
 * is not rebuilt between cases, so each case must leave no held action for the next.
 */
#include "desktop/DesktopInputSink.h"
#include "desktop/GamepadRouter.h"
#include "desktop/KeyRouter.h"
#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeKey.h"
#include "objects/gameplay/QZPInputController.h"
#include "tests/objects/support/FakeCharacter.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each event it receives as a string, so a test can compare the exact order; field is what
// gameFieldCurrent reports.
class FakeGamepadSink : public GamepadSink {
public:
    bool gameFieldCurrent() override { return field; }
    void gamepadButtonPressed(int b) override { calls.push_back("down " + std::to_string(b)); }
    void gamepadButtonReleased(int b) override { calls.push_back("up " + std::to_string(b)); }
    void gamepadAxisMoved(int v, int a) override { calls.push_back("axis " + std::to_string(v) + " " + std::to_string(a)); }
    bool field = false;
    std::vector<std::string> calls;
};

} // namespace

// With field left false, every router call returns false and the sink gets nothing, yet each event
// is logged with its values.
TEST(GamepadRouter, OnAUiScreenEventsAreOnlyLogged)
{
    testing_support::LogCapture log;
    FakeGamepadSink sink;
    GamepadRouter router(sink);
    EXPECT_FALSE(router.buttonPressed(0));
    EXPECT_FALSE(router.buttonReleased(0));
    // The axis value comes first in the log line, then the axis index, as the third expectation
    // below spells out.
    EXPECT_FALSE(router.axisMoved(-32768, 1));
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(log.contains("Button Pressed : 0"));
    EXPECT_TRUE(log.contains("Button Released : 0"));
    EXPECT_TRUE(log.contains("Axis Moved : -32768 - 1"));
}

// With a field current, each call returns true and reaches the sink unchanged and in order.
TEST(GamepadRouter, WithAGameFieldEventsReachItsHub)
{
    FakeGamepadSink sink;
    sink.field = true;
    GamepadRouter router(sink);
    EXPECT_TRUE(router.buttonPressed(12));
    EXPECT_TRUE(router.buttonReleased(12));
    EXPECT_TRUE(router.axisMoved(8192, 0));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 12", "up 12", "axis 8192 0"}));
}

namespace {

// The keyboard and the gamepad as the desktop routes them into a game
// field's input hub (the demo's keys: Right moves, J jumps, and here both
// minus keys move left).
class KeysAndGamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The general settings model must exist before the hub, since the key bindings are read
        // from its Key attributes.
        QZModel* settings = QZModelController::sharedInstance()->createModel("QZModelGeneralSettings");
        // 0x2D is the editor code the key table gives both the main minus key (0x0C) and the
        // keypad minus (0x4A), so either of them moves left.
        settings->attributeNamed<QZPAttributeKey>("Move Left Key")->setValue(0x2D);
        hub = new QZPInputController();
        hub->addCharacter(character);
    }
    void TearDown() override
    {
        // The hubs are purged before the character's own reference is released, and the director,
        // the autorelease pool and the model controller are torn down after.
        QZPInputController::purgeAll();
        character->release();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
        QZModelController::destroySharedInstance();
    }

    QZPInputController* hub = nullptr;
    // Starts with the reference this fixture owns; TearDown releases it.
    FakeCharacter* character = new FakeCharacter();
    // The first callable supplies no screen, so no UI button takes a key; the second always
    // reports a game field as current, so pad events always go on to the hub.
    DesktopInputSink sink{[]() -> const QZPScreenHandle* { return nullptr; }, [] { return true; }};
    KeyRouter keys{sink};
    GamepadRouter pad{sink};
};

struct DeviceStep {
    enum Event { KeyDown, KeyUp, PadDown, PadUp, Stick, FocusLoss } event;
    // The focus-loss step ignores it.
    int code; // OIS key, pad button or the stick's x value
    // The character's movement input expected right after this step; for the stick it is the sum
    // of what the key and the stick each give.
    engine::CCPoint input;
    // Only the calls made during this step, since they are cleared before each one.
    std::vector<std::string> calls;
};

struct DeviceCase {
    const char* what;
    std::vector<DeviceStep> steps;
};

constexpr int kOisRight = 0xCD, kOisJ = 0x24, kOisMinus = 0x0C, kOisPadMinus = 0x4A;
const engine::CCPoint kStill(0, 0), kRightward(1, 0), kLeftward(-1, 0);

} // namespace

// An action held on the keyboard and the gamepad at once ends when the last
// of them lets go, in any order; the keys of one editor code count as one
// key. A focus loss ends what the keys held, and the gamepad, which the
// window's focus does not affect, holds on until its own release.
TEST_F(KeysAndGamepadTest, AnActionHeldOnBothEndsWithTheLastRelease)
{
    using S = DeviceStep;
    // All cases run on the same fixture one after another, so each must end with nothing held,
    // which the check after each case enforces. In the stick case, 32767 on top of the held Right
    // key gives x = 1 + 32767 / 32768, about 1.99997; setting the stick back to 0 leaves the key's
    // 1.
    const DeviceCase cases[] = {
        {"Right on the keyboard and the pad, the pad let go first",
         {{S::KeyDown, kOisRight, kRightward, {}},
          {S::PadDown, 13, kRightward, {}},
          {S::PadUp, 13, kRightward, {}},
          {S::KeyUp, kOisRight, kStill, {}}}},
        {"Right on the pad and the keyboard, the key let go first",
         {{S::PadDown, 13, kRightward, {}},
          {S::KeyDown, kOisRight, kRightward, {}},
          {S::KeyUp, kOisRight, kRightward, {}},
          {S::PadUp, 13, kStill, {}}}},
        {"both minus keys and the pad's left",
         {{S::KeyDown, kOisMinus, kLeftward, {}},
          {S::KeyDown, kOisPadMinus, kLeftward, {}},
          {S::PadDown, 15, kLeftward, {}},
          {S::KeyUp, kOisMinus, kLeftward, {}},
          {S::PadUp, 15, kLeftward, {}},
          {S::KeyUp, kOisPadMinus, kStill, {}}}},
        {"jump on J and the pad's button 0: one jump, released with the last",
         {{S::KeyDown, kOisJ, kStill, {"jump"}},
          {S::PadDown, 0, kStill, {}},
          {S::KeyUp, kOisJ, kStill, {}},
          {S::PadUp, 0, kStill, {"releaseJump"}}}},
        {"the stick and the key",
         {{S::KeyDown, kOisRight, kRightward, {}},
          {S::Stick, 32767, engine::CCPoint(1 + 32767 / 32768.f, 0), {}},
          {S::Stick, 0, kRightward, {}},
          {S::KeyUp, kOisRight, kStill, {}}}},
        {"a focus loss ends the key's hold, the pad holds on",
         {{S::KeyDown, kOisRight, kRightward, {}},
          {S::PadDown, 13, kRightward, {}},
          {S::FocusLoss, 0, kRightward, {}},
          {S::KeyUp, kOisRight, kRightward, {}},
          {S::PadUp, 13, kStill, {}}}},
        {"a focus loss ends a jump the pad no longer holds",
         {{S::PadDown, 0, kStill, {"jump"}},
          {S::KeyDown, kOisJ, kStill, {}},
          {S::PadUp, 0, kStill, {}},
          {S::FocusLoss, 0, kStill, {"releaseJump"}}}},
    };
    for (const DeviceCase& c : cases) {
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const DeviceStep& step = c.steps[i];
            // Cleared first so the comparison below sees only what this step caused.
            character->calls.clear();
            switch (step.event) {
            case S::KeyDown: keys.keyPressed(step.code); break;
            case S::KeyUp: keys.keyReleased(step.code); break;
            case S::PadDown: pad.buttonPressed(step.code); break;
            case S::PadUp: pad.buttonReleased(step.code); break;
            // The stick's value always goes to axis index 1, the one these cases treat as x.
            case S::Stick: pad.axisMoved(step.code, 1); break;
            // A focus loss reaches only the keyboard side; nothing here tells the gamepad router,
            // which is why the pad keeps its hold.
            case S::FocusLoss: keys.endHeldKeys(); break;
            }
            EXPECT_EQ(character->input, step.input) << c.what << ", step " << i;
            EXPECT_EQ(character->calls, step.calls) << c.what << ", step " << i;
        }
        // A leftover hold here would leak into the next case.
        EXPECT_TRUE(hub->heldActions().empty()) << c.what;
    }
}
