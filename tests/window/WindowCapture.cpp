/*
 * Reads an X11 window's pixels into RGBA images and polls them until the picture settles. Each
 * capture parses the window id, checks through an error trap that the window exists and is
 * viewable, copies it with XGetImage, and scales every pixel's red, green and blue under the
 * image's masks to 8 bits. waitForSteady compares each capture with the one before it through
 * golden_image::outlierShare, and waitForDetailedPicture adds a colour-count test on top of that.
 */
#include "tests/window/WindowCapture.h"

#include "tests/window/GoldenImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>
#include <utility>

namespace {

// Xlib's default error handler ends the process; a window that vanished or is
// not viewable must only make one capture fail.
bool gFailed = false;

// Installed as the Xlib error handler while an ErrorTrap lives; it only notes that an error
// arrived, so the process goes on.
int recordError(Display*, XErrorEvent*)
{
    gFailed = true;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : m_display(display)
    {
        // Flushes the requests sent before the trap so that their errors are not counted against
        // it.
        XSync(m_display, False);
        gFailed = false;
        m_previous = XSetErrorHandler(recordError);
    }
    ~ErrorTrap() { XSetErrorHandler(m_previous); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool failed() const
    {
        // Waits for the server to answer every request sent so far, so any error they raise has
        // reached recordError before gFailed is read.
        XSync(m_display, False);
        return gFailed;
    }

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

// The channel under a mask, scaled to 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

int CapturedImage::colourCount(int limit) const
{
    std::set<uint32_t> colours;
    // Stops as soon as `limit` colours are seen; alpha is left out of the key, so only RGB counts.
    for (size_t i = 0; i + 3 < rgba.size() && int(colours.size()) < limit; i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return int(colours.size());
}

WindowCapture::WindowCapture() : m_display(XOpenDisplay(nullptr)) {}

WindowCapture::~WindowCapture()
{
    if (m_display) XCloseDisplay(m_display);
}

CapturedImage WindowCapture::capture(const std::string& windowId) const
{
    CapturedImage image;
    if (!m_display || windowId.empty()) return image;
    // Base 0 takes a decimal id or one with a 0x prefix; text that does not parse gives 0.
    const Window window = std::strtoul(windowId.c_str(), nullptr, 0);
    ErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes) || trap.failed() ||
        attributes.map_state != IsViewable)
        return image;
    XImage* pixels = XGetImage(m_display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (trap.failed() || !pixels) {
        if (pixels) XDestroyImage(pixels);
        return image;
    }
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            *out++ = channel(pixel, pixels->red_mask);
            *out++ = channel(pixel, pixels->green_mask);
            *out++ = channel(pixel, pixels->blue_mask);
            *out++ = 255;
        }
    XDestroyImage(pixels);
    return image;
}

CapturedImage WindowCapture::waitForSteady(const std::string& windowId, int seconds,
                                           const std::function<bool(const CapturedImage&)>& accept) const
{
    constexpr int kPauseMs = 250;
    // A screen's looping animations (a spinning coin, a character's idle)
    // never hold still: a picture has settled when they are all that moves,
    // a small share of its pixels, while a screen opening or a panel sliding
    // in changes far more between two captures.
    constexpr double kLoopingShare = 0.01;
    CapturedImage previous;
    // seconds * 4 captures, 250 ms apart: 40 for 10 seconds.
    for (int i = 0; i < seconds * 1000 / kPauseMs; ++i) {
        CapturedImage current = capture(windowId);
        // The first capture never passes because previous starts 0 x 0, and an empty capture
        // becomes the next previous, so two good captures in a row are needed again.
        if (!current.empty() && current.width == previous.width && current.height == previous.height &&
            golden_image::outlierShare(previous.rgba, current.rgba, 8) <= kLoopingShare && accept(current))
            return current;
        previous = std::move(current);
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    }
    return {};
}

CapturedImage WindowCapture::waitForDetailedPicture(const std::string& windowId, int seconds) const
{
    // Only a picture with at least 64 different colours passes; a flat splash has far fewer.
    return waitForSteady(windowId, seconds, [](const CapturedImage& shown) { return shown.colourCount(64) == 64; });
}
