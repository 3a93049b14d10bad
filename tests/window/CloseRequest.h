#pragma once
// Asks a window to close as a window manager does (WM_DELETE_WINDOW). Include
// it after gtest: Xlib's macros (None, Status) would clash with its names.
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace close_request {

// The window's X11 id in decimal; false when the request could not be sent.
inline bool askToClose(const std::string& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

} // namespace close_request
