#pragma once

namespace engine {

// Key codes the keypad dispatcher delivers to onKeyDown / onKeyUp (the
// Android key numbering the games were made for).
enum {
    kCCKeyCodeBack = 4,
    kCCKeyCodeDpadUp = 19,
    kCCKeyCodeDpadDown = 20,
    kCCKeyCodeDpadLeft = 21,
    kCCKeyCodeDpadRight = 22,
    kCCKeyCodeDpadCenter = 23,
    kCCKeyCodeButtonA = 96,
    kCCKeyCodeButtonB = 97,
    kCCKeyCodeButtonX = 99,
    kCCKeyCodeButtonY = 100,
};

// Receives the device's keypad events on the main thread.
class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;

    virtual void keyBackClicked() {}
    virtual void onKeyDown(int /*keyCode*/) {}
    virtual void onKeyUp(int /*keyCode*/) {}
    virtual void keyMenuClicked() {}
};

} // namespace engine
