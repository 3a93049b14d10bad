#pragma once
// The game field's keypad codes as input actions: the engine's direction and
// select codes drive the field's own input hub.

namespace FieldKeypad {

// The action a key-down starts, or 0 for a code the field ignores.
int actionForKeyDown(int code);
// The action a key-up ends, or 0. Every code whose press starts the jump
// also ends it on release, so a select key never leaves a jump held.
int actionForKeyUp(int code);

} // namespace FieldKeypad
