#pragma once

// Input action ids. Ids 1 to 11 are also the action keys of the on-screen
// buttons that raise them.
enum QZPInputAction : int {
    kCharacterMoveUpButton = 1,
    kCharacterMoveDownButton = 2,
    kCharacterMoveRightButton = 3,
    kCharacterMoveLeftButton = 4,
    kCharacterJumpButton = 5,
    kCharacterRotateLeftButton = 6,
    kCharacterRotateRightButton = 7,
    kCharacterShootButton = 8,
    kMotorSpinCWButton = 9,
    kMotorSpinCCWButton = 10,
    kInputControllerActionButton = 11,
    kInputControllerActionButtonReleased = 12,
    kInputSwipeLeft = 13,
    kInputSwipeRight = 14,
    kInputSwipeUp = 15,
    kInputSwipeDown = 16,
};
