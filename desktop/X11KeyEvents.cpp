/*
 * Clears only the key press and release bits from the event mask SDL selected on its X11 window,
 * keeping every other bit.
 */
#include "desktop/X11KeyEvents.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace X11KeyEvents {

bool leaveKeysToOis(SDL_Window* window)
{
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL_VERSION fills the version SDL_GetWindowWMInfo needs; a window of any other subsystem
    // stops here.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window x11Window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, x11Window, &attributes)) return false;
    XSelectInput(display, x11Window, attributes.your_event_mask & ~(KeyPressMask | KeyReleaseMask));
    // Sends the new selection to the server now rather than with the next request.
    XFlush(display);
    return true;
}

} // namespace X11KeyEvents
