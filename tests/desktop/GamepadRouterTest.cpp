#include "desktop/GamepadRouter.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

TEST(GamepadRouter, OnAUiScreenEventsAreOnlyLogged)
{
    testing_support::LogCapture log;
    FakeGamepadSink sink;
    GamepadRouter router(sink);
    EXPECT_FALSE(router.buttonPressed(0));
    EXPECT_FALSE(router.buttonReleased(0));
    EXPECT_FALSE(router.axisMoved(-32768, 1));
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(log.contains("Button Pressed : 0"));
    EXPECT_TRUE(log.contains("Button Released : 0"));
    EXPECT_TRUE(log.contains("Axis Moved : -32768 - 1"));
}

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
