#pragma once

struct SDL_Window;

namespace X11KeyEvents {

// Takes the key press and release masks out of SDL's own event selection on
// its X11 window, so that OIS is the window's only keyboard listener. With
// both selecting key events, the server hands OIS a fake release before
// each press and OIS then drops every press. False when the window is not
// an X11 window.
bool leaveKeysToOis(SDL_Window* window);

} // namespace X11KeyEvents
