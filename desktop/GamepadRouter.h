#pragma once

// Gamepad events go to the game field's input hub, and only while a game
// field is current; otherwise they are logged and dropped. The stick's
// position is a state, not a press: a field still waiting to show takes it
// (its runner starts with what the stick holds), though not its buttons.
class GamepadSink {
public:
    virtual ~GamepadSink() = default;
    virtual bool gameFieldCurrent() = 0;
    // A current game field, on show or not yet; by default only one on show.
    virtual bool gameFieldBuilt() { return gameFieldCurrent(); }
    virtual void gamepadButtonPressed(int button) = 0;
    virtual void gamepadButtonReleased(int button) = 0;
    virtual void gamepadAxisMoved(int value, int axis) = 0;
};

class GamepadRouter {
public:
    explicit GamepadRouter(GamepadSink& sink) : m_sink(sink) {}

    // Each answers whether a game field took the event.
    bool buttonPressed(int button);
    bool buttonReleased(int button);
    bool axisMoved(int value, int axis);

private:
    GamepadSink& m_sink;
};
