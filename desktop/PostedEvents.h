#pragma once

#include <cstdint>

// Requests that other parts of the program post to the window, handled on
// the main thread by the window hook in a later event poll: a window-mode
// switch (after the stored flag was changed) and a close.
namespace PostedEvents {

// Registers the two event types with SDL (once); false when SDL has none left.
bool registerTypes();
std::uint32_t modeRequestType();
std::uint32_t closeRequestType();

// Both answer false when the event could not be queued.
bool postModeRequest(bool fullscreen);
bool postCloseRequest();

} // namespace PostedEvents
