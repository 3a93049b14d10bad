/*
 * Maps keypad codes to field actions: 19 to 22 move, while 23, 96, 99 and 100 jump; any other code
 * gives 0.
 */
#include "screens/field/FieldKeypad.h"

#include "objects/gameplay/QZPInputAction.h"

namespace FieldKeypad {

int actionForKeyDown(int code)
{
    switch (code) {
    case 19: return kCharacterMoveUpButton;
    case 20: return kCharacterMoveDownButton;
    case 21: return kCharacterMoveLeftButton;
    case 22: return kCharacterMoveRightButton;
    case 23:
    case 96:
    case 99:
    case 100: return kCharacterJumpButton;
    default: return 0;
    }
}

int actionForKeyUp(int code)
{
    // Uses the same table as key-down, so each press's action is ended by its release.
    return actionForKeyDown(code);
}

} // namespace FieldKeypad
