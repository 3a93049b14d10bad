#pragma once

namespace engine {

class CCAccelerometer;
class CCKeypadDispatcher;
class CCTouchDispatcher;

// The process's one touch dispatcher, keypad dispatcher and accelerometer,
// made on first use; the director hands them out.
namespace InputServices {
CCTouchDispatcher* touchDispatcher();
CCKeypadDispatcher* keypadDispatcher();
CCAccelerometer* accelerometer();
// Drops every registration and the dispatchers themselves (tests; program exit).
void purge();
} // namespace InputServices

} // namespace engine
