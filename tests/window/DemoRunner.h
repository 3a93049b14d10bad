#pragma once

// Where the bundled demo's runner shows in a captured window: the centre of
// its red body's pixels, and how many there are (few or none: it is not on
// the screen). The game runs at its own pace, one physics step a frame, so on
// a loaded machine a second may hold only a few frames: the tests watch the
// runner until it shows what they look for, never for a fixed time.
#include "tests/window/WindowCapture.h"
#include "tests/window/shellPlayer.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace demo_runner {

struct Spot {
    double x = 0;
    double y = 0;
    int pixels = 0;
};

inline Spot find(const CapturedImage& image)
{
    Spot spot;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (std::abs(p[0] - 236) > 24 || std::abs(p[1] - 96) > 24 || std::abs(p[2] - 64) > 24) continue;
            spot.x += x;
            spot.y += y;
            ++spot.pixels;
        }
    }
    if (spot.pixels > 0) {
        spot.x /= spot.pixels;
        spot.y /= spot.pixels;
    }
    return spot;
}

inline bool shown(const Spot& spot)
{
    return spot.pixels > 100;
}

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline secondsFromNow(int seconds)
{
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// The field writes this line as the screen flashes: when the runner is hit
// (a life lost), when a life or a game starts, and for some power-ups. A
// runner seen after it is knocked down or a new one: what it does then
// answers nothing about a key held before.
inline int flashes(const shell_player::PlayerProcess& player)
{
    return shell_player::countOf(player.log(), "[QZPScreenScene] - flash:");
}

// Captures the window every `every` until `wanted` takes the capture and the
// runner's spot in it (shown or not); that spot, or none when the field has
// flashed more than `flashesBefore` times or `deadline` has passed. With
// `newPictures`, only pictures that differ from the one before are handed to
// `wanted`, and none is returned after that many of them: at least that many
// frames of the game, whatever the machine's pace.
inline Spot watch(const shell_player::PlayerProcess& player, const WindowCapture& capture, const std::string& window,
                  int flashesBefore, Deadline deadline, std::chrono::milliseconds every,
                  const std::function<bool(const CapturedImage&, const Spot&)>& wanted, int newPictures = 0)
{
    CapturedImage last;
    if (newPictures > 0) last = capture.capture(window);
    int seen = 0;
    while (std::chrono::steady_clock::now() < deadline && (newPictures == 0 || seen < newPictures)) {
        std::this_thread::sleep_for(every);
        const CapturedImage image = capture.capture(window);
        // Read after the capture: a flash not yet written came after the frame captured.
        if (flashes(player) != flashesBefore) break;
        if (newPictures > 0) {
            if (image.rgba == last.rgba) continue;
            ++seen;
            last = image;
        }
        const Spot now = find(image);
        if (wanted(image, now)) return now;
    }
    return Spot();
}

// The runner once it shows at one place in two different frames: it runs on
// the ground where the camera keeps it while the world moves past. None as
// for `watch`.
inline Spot settled(const shell_player::PlayerProcess& player, const WindowCapture& capture,
                    const std::string& window, int flashesBefore, Deadline deadline)
{
    CapturedImage lastImage;
    Spot last;
    return watch(player, capture, window, flashesBefore, deadline, std::chrono::milliseconds(100),
                 [&](const CapturedImage& image, const Spot& now) {
                     if (image.rgba == lastImage.rgba) return false; // no frame drawn since
                     const bool still = shown(now) && shown(last) && std::abs(now.x - last.x) < 2 &&
                                        std::abs(now.y - last.y) < 2;
                     lastImage = image;
                     last = now;
                     return still;
                 });
}

} // namespace demo_runner
